# The browser build's font: only the glyphs the game can show. The whole font
# is 709 KB (354 KB gzip), most of a phone's download; the game's glyph atlas
# holds printable ASCII and Latin-1 (atlasRanges in src/platform/render/Font.cpp)
# and draws anything else as '?', so those ranges are all the bundle needs.
# Debian's fonttools (pyftsubset) cuts it at build time; the native build keeps
# the whole font. Kerning stays in GPOS's pair kerning, which stb_truetype reads
# whenever the font has a GPOS table (as the whole font has), so text measures
# the same as natively; the old 'kern' table, GSUB and GDEF go (stb never reads
# them beside a GPOS: 4 KB, 2.1 KB gzip), and so does hinting (stb ignores it).
if(NOT EMSCRIPTEN)
  return()
endif()
find_program(LANEWAY_PYFTSUBSET pyftsubset)
if(NOT LANEWAY_PYFTSUBSET)
  message(FATAL_ERROR "Web build: pyftsubset is missing (Debian package fonttools); run tools/deps.sh web")
endif()
set(LANEWAY_WEB_FONT ${CMAKE_BINARY_DIR}/fonts/game.ttf)
add_custom_command(
  OUTPUT ${LANEWAY_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${LANEWAY_PYFTSUBSET} ${LANEWAY_FONT_FILE}
    --unicodes=U+0020-007E,U+00A0-00FF
    --layout-features=kern --no-hinting --drop-tables+=GSUB,GDEF
    # the font's names, copyright and licence
    --name-IDs=0,1,2,3,4,5,6,13,14
    --output-file=${LANEWAY_WEB_FONT}
  DEPENDS ${LANEWAY_FONT_FILE}
  COMMENT "Cutting the game font down to the glyphs the game shows")
set(LANEWAY_BUNDLE_FONT ${LANEWAY_WEB_FONT})
