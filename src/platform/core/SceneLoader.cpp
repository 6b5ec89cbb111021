/*
 * Turns scene and template descriptions into staged object trees in two passes. The first creates
 * objects and components recursively, expanding templates in place and queuing each component's
 * fields; the second loads the queued fields, when every object a path may name exists. Each
 * queued entry carries the scope in which its paths are looked up, so template copies resolve
 * inside themselves. Templates are proved by a trial staging whose verdict is cached on them. A
 * failure leaves one message in the stager, and the staged objects are freed before the caller
 * gets it.
 */
#include "platform/core/SceneLoader.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Content.h"
#include "platform/core/World.h"
#include "platform/math/Euler.h"

#include <algorithm>
#include <deque>

namespace lw {

namespace {

// Where a path in a field is looked up: the scene's root list, or the root of
// one template copy.
struct Scope {
    const std::vector<Object*>* sceneRoots = nullptr;
    Object* templateRoot = nullptr;

    // Inside a template copy, the root's own name is not part of the path: "Arm" means a child of
    // the root. In a scene the first part names a root object. Several roots may share that name,
    // so for "Car/Wheel" a Car without a Wheel is passed over and the next Car is tried.
    Object* resolve(std::string_view path) const {
        if (templateRoot) {
            if (path.empty() || path == ".") return templateRoot;
            return templateRoot->find(path);
        }
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        for (Object* r : *sceneRoots) {
            if (r->name() != first) continue;
            if (slash == std::string_view::npos) return r;
            if (Object* o = r->find(path.substr(slash + 1))) return o;
        }
        return nullptr;
    }
};

// Points into the descriptions (the scene's, held by the staging, and the
// content's templates), which outlive the staging: a scene has thousands of
// components, and copying their file and path names was a good part of it.
struct PendingFields {
    Component* component;
    const nlohmann::json* fields;
    const Scope* scope;
    const std::string* file;
    const std::string* where;
};

} // namespace

class SceneLoader::Stager : public FieldContext {
public:
    Stager(World& w, const Content* c) : world(w), content(c) {}

    World& world;
    const Content* content;
    std::vector<PendingFields> pending;
    std::vector<std::string> expanding; // templates being expanded, to catch cycles
    std::deque<Scope> scopes;           // stable addresses for the pending entries
    const Scope* current = nullptr;
    std::string failure;

    Object* resolveObject(std::string_view path) override { return current->resolve(path); }

    const Template* resolveTemplate(std::string_view name, std::string* err) override {
        if (!content) {
            *err = "no template named \"" + std::string(name) + "\"";
            return nullptr;
        }
        const Template* t = content->findTemplate(name, err);
        if (!t) return nullptr;
        // The check runs in a Stager of its own, so the queue, scope and expansion list of this
        // one stay untouched in the middle of filling fields.
        if (!SceneLoader::checkTemplate(world, *t, err)) {
            *err = "template \"" + std::string(name) + "\" is broken: " + *err;
            return nullptr;
        }
        return t;
    }

    bool fail(const std::string& file, const std::string& where, const std::string& what) {
        failure = file + ": object \"" + where + "\": " + what;
        return false;
    }

    // Writes only the values the description gives, so an instance keeps its template's values for
    // the rest. The active flag is set directly because setActive would have the world refresh an
    // object that is still staged.
    void applyPlacement(Object* o, const ObjectDesc& d) {
        if (d.tag) o->setTag(*d.tag);
        if (d.layer) o->setLayer(*d.layer);
        if (d.active) o->activeSelf_ = *d.active;
        if (d.persistent) o->persistent_ = *d.persistent;
        if (d.position) o->transform().setLocalPosition(*d.position);
        if (d.rotation) o->transform().setLocalRotation(quatFromEuler(*d.rotation));
        if (d.scale) o->transform().setLocalScale(*d.scale);
    }

    // A template copy: its paths are relative to its own root.
    Object* buildTemplate(const Template& t) {
        if (std::find(expanding.begin(), expanding.end(), t.name) != expanding.end()) return nullptr;
        expanding.push_back(t.name);
        // Nested templates add more scopes while this reference is in use; a deque keeps it valid
        // when growing at the end.
        Scope& scope = scopes.emplace_back();
        Object* o = build(t.root, t.file, &scope);
        expanding.pop_back();
        // Setting the root this late is enough, since the queued paths are looked up only in
        // fillFields.
        if (o) scope.templateRoot = o;
        return o;
    }

    // Builds the object of `d` (and its children) with its components; fields
    // are queued and filled once the whole tree exists.
    Object* build(const ObjectDesc& d, const std::string& file, const Scope* scope) {
        Object* o = nullptr;
        if (!d.templateName.empty()) {
            // If A contains B and B contains A, the list holds A and B when A comes up again, and
            // the message reads "A -> B -> A". Without this test the expansion would recurse
            // without end.
            if (std::find(expanding.begin(), expanding.end(), d.templateName) != expanding.end()) {
                std::string chain;
                for (const auto& e : expanding) chain += e + " -> ";
                fail(file, d.where, "template cycle: " + chain + d.templateName);
                return nullptr;
            }
            std::string err;
            const Template* t = content ? content->findTemplate(d.templateName, &err) : nullptr;
            if (!t) {
                fail(file, d.where, content ? err : "no template named \"" + d.templateName + "\"");
                return nullptr;
            }
            o = buildTemplate(*t);
            if (!o) {
                // Each level of nesting puts its own place in front, so the message leads from the
                // outermost entry to the actual fault.
                failure = file + ": object \"" + d.where + "\": in template \"" + d.templateName + "\": " + failure;
                return nullptr;
            }
            if (!d.name.empty()) o->setName(d.name);
        } else {
            o = world.stageObject(d.name);
        }
        applyPlacement(o, d);
        for (const ComponentDesc& cd : d.components) {
            Component* c = nullptr;
            if (!d.templateName.empty()) {
                // On a template copy, a listed component of a type the copy has
                // already overrides its fields instead of adding another.
                for (auto& existing : o->components_)
                    if (&existing->type() == cd.type) {
                        c = existing.get();
                        break;
                    }
            }
            if (!c)
                c = world.stageComponent(*o, *cd.type, cd.enabled);
            else
                c->enabled_ = cd.enabled;
            // The template's own fields were queued earlier, inside buildTemplate, so values
            // listed on the instance are loaded later and win. They also carry the outer scope: a
            // path written on an instance is looked up where the instance stands, not inside the
            // copy.
            pending.push_back({c, &cd.fields, scope, &file, &d.where});
        }
        for (const ObjectDesc& child : d.children) {
            Object* co = build(child, file, scope);
            if (!co) {
                // The failed child has returned null, so this level frees its own object and
                // passes the failure up.
                world.unstage(o);
                return nullptr;
            }
            // The links are set by hand, since setParent would go through the world's attach. The
            // local placement stays as described and is now relative to the parent.
            co->parent_ = o;
            co->transform().markChanged();
            o->children_.push_back(co);
        }
        return o;
    }

    bool fillFields() {
        for (const PendingFields& p : pending) {
            const ComponentType& type = p.component->type();
            void* owner = type.self(p.component);
            // resolveObject reads this scope when a field's load asks for a path, so it must be
            // set before the loads.
            current = p.scope;
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                const FieldInfo* f = type.field(it.key());
                if (!f)
                    return fail(*p.file, *p.where, "component " + type.name + ", field \"" + it.key() + "\": unknown field");
                // Cleared for each field so that a message cannot carry text left by an earlier
                // one.
                error.clear();
                subPath.clear();
                if (!f->load(owner, it.value(), *this))
                    return fail(*p.file, *p.where,
                                "component " + type.name + ", field \"" + it.key() + subPath + "\": " + error);
            }
        }
        return true;
    }
};

bool SceneLoader::stageScene(World& world, const Content& content, std::string_view name,
                             std::vector<Object*>* roots, std::string* error) {
    // Held for the whole staging: the cache may drop it meanwhile (a template
    // field that reads another scene), the pending fields point into it.
    const std::shared_ptr<const SceneDesc> held = content.scene(name, error);
    if (!held) return false;
    const SceneDesc& desc = *held;
    Stager s(world, &content);
    std::vector<Object*> staged;
    // The scope points at the list that the loop below is still filling. By the time fields are
    // loaded the list is complete, so an object may refer to a root that comes later in the file.
    const Scope& sceneScope = s.scopes.emplace_back(Scope{&staged, nullptr});
    for (const ObjectDesc& d : desc.objects) {
        Object* o = s.build(d, desc.file, &sceneScope);
        if (!o) {
            for (Object* r : staged) world.unstage(r);
            *error = s.failure;
            return false;
        }
        staged.push_back(o);
    }
    if (!s.fillFields()) {
        for (Object* r : staged) world.unstage(r);
        *error = s.failure;
        return false;
    }
    *roots = std::move(staged);
    return true;
}

Object* SceneLoader::stageTemplate(World& world, const Template& t, std::string* error) {
    // The check frees its trial copy, so a checked template is built again here for the caller.
    if (!checkTemplate(world, t, error)) return nullptr;
    Stager s(world, world.content());
    Object* o = s.buildTemplate(t);
    if (!o || !s.fillFields()) {
        if (o) world.unstage(o);
        *error = s.failure;
        return nullptr;
    }
    return o;
}

// A template with a field that names itself comes back here through resolveTemplate while its own
// check is running. The Checking state answers true at that point and ends the recursion.
bool SceneLoader::checkTemplate(World& world, const Template& t, std::string* error) {
    switch (t.check) {
    case Template::Check::Valid:
    case Template::Check::Checking: // referenced from inside itself: judged by the outer check
        return true;
    case Template::Check::Invalid:
        *error = t.checkError;
        return false;
    case Template::Check::Unchecked:
        break;
    }
    t.check = Template::Check::Checking;
    Stager s(world, world.content());
    Object* o = s.buildTemplate(t);
    const bool ok = o && s.fillFields();
    // The trial copy is freed on success and failure alike; the message lives in the stager and
    // outlasts it.
    if (o) world.unstage(o);
    if (!ok) {
        t.check = Template::Check::Invalid;
        t.checkError = s.failure;
        *error = s.failure;
        return false;
    }
    t.check = Template::Check::Valid;
    return true;
}

} // namespace lw
