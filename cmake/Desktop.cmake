# Native interactive and offscreen GL: the GLFW desktop window
# (src/platform/backends/desktop) and the EGL surfaceless offscreen context
# (src/platform/backends/egl). Each backend is built only when its libraries
# are installed; without them the game still builds and runs headless, and the
# tests that need them skip. The browser build has its own window and GL.
if(NOT EMSCRIPTEN)
  find_package(PkgConfig QUIET)

  # Finds one library through pkg-config, else by name and header, and sets
  # <var>_TARGET to a target that carries its include folder and link line.
  function(laneway_find_native_library var pc_name lib_name header)
    if(PkgConfig_FOUND)
      pkg_check_modules(${var} QUIET IMPORTED_TARGET ${pc_name})
      if(${var}_FOUND)
        set(${var}_TARGET PkgConfig::${var} PARENT_SCOPE)
        return()
      endif()
    endif()
    find_library(${var}_LIBRARY NAMES ${lib_name})
    find_path(${var}_INCLUDE_DIR ${header})
    if(${var}_LIBRARY AND ${var}_INCLUDE_DIR)
      add_library(laneway_${var} INTERFACE IMPORTED)
      set_target_properties(laneway_${var} PROPERTIES
        INTERFACE_LINK_LIBRARIES "${${var}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${${var}_INCLUDE_DIR}")
      set(${var}_TARGET laneway_${var} PARENT_SCOPE)
    else()
      set(${var}_TARGET "" PARENT_SCOPE)
    endif()
  endfunction()

  laneway_find_native_library(LANEWAY_GLFW glfw3 glfw GLFW/glfw3.h)
  laneway_find_native_library(LANEWAY_EGL egl EGL EGL/egl.h)
  laneway_find_native_library(LANEWAY_GLES glesv2 GLESv2 GLES3/gl3.h)
  find_path(LANEWAY_STB_INCLUDE_DIR stb/stb_image_write.h)

  if(NOT LANEWAY_GLES_TARGET)
    message(STATUS "Laneway: OpenGL ES 3 (libgles-dev) not found: no desktop window, no offscreen screenshots")
  else()
    if(LANEWAY_GLFW_TARGET)
      file(GLOB LANEWAY_DESKTOP_BACKEND CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/backends/desktop/*.cpp)
      target_sources(lw_platform PRIVATE ${LANEWAY_DESKTOP_BACKEND})
      target_link_libraries(lw_platform PUBLIC ${LANEWAY_GLFW_TARGET} ${LANEWAY_GLES_TARGET})
      target_compile_definitions(lw_platform PUBLIC LANEWAY_HAS_DESKTOP=1)
      message(STATUS "Laneway: desktop window backend (GLFW)")
    else()
      message(STATUS "Laneway: GLFW 3 (libglfw3-dev) not found: no desktop window")
    endif()

    if(LANEWAY_EGL_TARGET AND LANEWAY_STB_INCLUDE_DIR)
      file(GLOB LANEWAY_EGL_BACKEND CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/backends/egl/*.cpp)
      target_sources(lw_platform PRIVATE ${LANEWAY_EGL_BACKEND})
      target_include_directories(lw_platform SYSTEM PRIVATE ${LANEWAY_STB_INCLUDE_DIR})
      target_link_libraries(lw_platform PUBLIC ${LANEWAY_EGL_TARGET} ${LANEWAY_GLES_TARGET})
      target_compile_definitions(lw_platform PUBLIC LANEWAY_HAS_EGL=1)
      message(STATUS "Laneway: EGL offscreen backend")
    else()
      message(STATUS "Laneway: EGL (libegl-dev) or stb (libstb-dev) not found: no offscreen screenshots")
    endif()

    # The renderer: plain OpenGL ES 3, drawing for whichever backend owns the context.
    file(GLOB LANEWAY_GL_RENDERER CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/backends/gl/*.cpp)
    target_sources(lw_platform PRIVATE ${LANEWAY_GL_RENDERER})
    target_link_libraries(lw_platform PUBLIC ${LANEWAY_GLES_TARGET})
    target_compile_definitions(lw_platform PUBLIC LANEWAY_HAS_GL=1)
    message(STATUS "Laneway: OpenGL ES 3 renderer")
  endif()
endif()
