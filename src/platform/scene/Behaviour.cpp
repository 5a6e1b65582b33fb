/*
 * Ties a behaviour to the engine of the current thread and forwards its timed work to that
 * engine's scheduler. Construction, destruction and SetEnabled tolerate having no engine, while
 * the coroutine and invoke calls need one. Named calls first look the method up in the type's own
 * table.
 */
#include "platform/scene/Behaviour.h"

#include <stdexcept>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

Behaviour::Behaviour() {
    if (Engine* engine = Engine::Current()) {
        engine->NoteMade();
        // Remembered so that the destructor takes off the engine's count only what was added to
        // it.
        _counted = true;
    }
}

Behaviour::~Behaviour() {
    if (Engine* engine = Engine::Current()) {
        if (_counted) {
            engine->NoteGone();
        }
        engine->NoteDestroyed(*this);
        // Drops routines and delayed calls that would otherwise still refer to this behaviour.
        engine->GetScheduler().Forget(*this);
        if (_registered) {
            engine->Unregister(*this);
        }
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    Engine* engine = Engine::Current();
    // Before Awake only the flag changes; Engine::AwakeAndEnable reads it later and decides then
    // whether OnEnable runs.
    if (!engine || !Object().ActiveInHierarchy() || !_awake) {
        return;
    }
    if (enabled) {
        engine->CallOnEnable(*this);
    } else {
        engine->CallOnDisable(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return _enabled && Object().ActiveInHierarchy();
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    return Engine::Get().GetScheduler().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
    Engine::Get().GetScheduler().Stop(id);
}

void Behaviour::StopAllCoroutines() {
    Engine::Get().GetScheduler().StopAll(*this);
}

const InvokeTable& Behaviour::Invokables() const {
    static const InvokeTable none;
    return none;
}

const InvokeTable::Entry& Behaviour::FindInvokable(std::string_view method) const {
    // The virtual call picks the most derived type's table.
    if (const InvokeTable::Entry* entry = Invokables().Find(method)) {
        return *entry;
    }
    throw std::invalid_argument(TypeName() + " has no method \"" + std::string(method) +
                                "\" to invoke by name: list it in " + TypeName() +
                                "::Invokables()");
}

void Behaviour::Invoke(std::string_view method, float delay) {
    // The lookup throws before the scheduler is reached, so an unknown name schedules nothing.
    Engine::Get().GetScheduler().Invoke(*this, FindInvokable(method), delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    Engine::Get().GetScheduler().Invoke(*this, FindInvokable(method), delay, repeatRate);
}

void Behaviour::CancelInvoke(std::string_view method) {
    Engine::Get().GetScheduler().CancelInvoke(*this, method);
}

void Behaviour::CancelInvoke() {
    Engine::Get().GetScheduler().CancelInvokes(*this);
}

bool Behaviour::IsInvoking(std::string_view method) const {
    return Engine::Get().GetScheduler().IsInvoking(*this, method);
}

}  // namespace Platform
