#pragma once
// A pool of scene objects made from named templates: the hit sparks and particles of the pins and
// other short-lived effects. Copies are handed out inactive (Take) and given back (Return) instead of
// being made and destroyed per hit; copies that stay free for more than 180 s of real time are
// trimmed slowly, one per template per second of game time, never below one free copy.
//
// The templates are the object descriptions in the resource folder "010.prefabs/020.objectPool"
// (one "<name>.json" each). A C++ template registered with the runtime under the same path
// ("010.prefabs/020.objectPool/<name>") is used instead of the description, so code can give a
// template its components while the folder still lists it.
//
// One instance, reached through Static() while it exists. Main thread only; the routines run between
// frames.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class SceneObject;

// Stamped on every pooled copy: when it was made or last returned.
class WyObjectLastAccessTime : public Component
{
public:
    WyObjectLastAccessTime(); // stamps the current real time
    void Stamp();

    float lastAccessTime = 0.0f; // seconds of real time since the game started
};

class WyObjectPool : public Component
{
    ZORVO_CLASS(WyObjectPool, Component)

public:
    static constexpr std::string_view templatePathObject = "010.prefabs/020.objectPool";
    // A free copy idle longer than this (real seconds) may be trimmed.
    static constexpr float kIdleSeconds = 180.0f;
    // Game seconds between trimming passes (trimming pauses while the time scale is 0).
    static constexpr float kTrimInterval = 1.0f;

    ~WyObjectPool() override;

    // The pool, or null when none exists.
    static WyObjectPool* Static();

    // An inactive copy of the template (a new one when no free copy is left); the caller activates,
    // places and uses it. Null (logged) when there is no such template.
    SceneObject* Take(std::string_view inType);
    // Gives a copy back to the template that handed it out; an object the pool never handed out is
    // ignored.
    void Return(SceneObject* inObject);
    // Puts a copy into the free list of a known template (once only), inactive, under the template's
    // container, keeping its local placement values.
    void Return(SceneObject* inObject, std::string_view inType);
    // Makes inSize free copies of the template.
    void Alloc(int inSize, std::string_view inType);
    // Destroys the free copies of the template and their container; the next Take or Alloc makes a
    // new container.
    void Clear(std::string_view inType);
    // Re-reads the template folder.
    void RefreshTemplates();
    bool IsThereTemplate(std::string_view name) const;

    // Inspection (tests, diagnostics).
    std::size_t FreeCount(std::string_view inType) const;
    std::size_t HandedOutCount(std::string_view inType) const;
    SceneObject* Container(std::string_view inType) const;
    std::vector<std::string> TemplateNames() const;

    std::map<std::string, std::string, std::less<>> dicTemplate; // template name -> resource path
    std::map<std::string, Handle<SceneObject>, std::less<>> dicTypeRoot;
    std::map<std::string, std::vector<Handle<SceneObject>>, std::less<>> dicObject;       // free copies
    std::map<std::string, std::vector<Handle<SceneObject>>, std::less<>> dicObjectActive; // handed out

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine WarmUp();
    Routine Trim();
    // Creates the lists of the template when missing, and its container when missing or gone.
    SceneObject* EnsureLists(const std::string& inType);
    // A new inactive copy under the container, stamped; null when the template cannot be made.
    SceneObject* MakeCopy(const std::string& inType);
    static void Prune(std::vector<Handle<SceneObject>>& list);
};
} // namespace zorvo
