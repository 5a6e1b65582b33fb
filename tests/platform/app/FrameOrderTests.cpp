// One frame with an effect in every phase, played twice: once with the engine's systems first
// fetched in one order, once in the reverse order. The frame is the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/TapRouter.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISystem.h"

namespace Platform {
namespace {

// Both frames in PlayFrame advance by this fixed step of about 16.7 ms, so the result does not
// depend on the real clock.
constexpr float kDt = 1.0f / 60.0f;
using Journal = std::vector<std::string>;

// Every system with a frame phase, in the order of the phases.
const std::vector<std::function<void(Engine&)>> kFetchSystems = {
    [](Engine& e) { (void)e.GetSystem<AudioSystem>(); },
    [](Engine& e) { (void)e.GetSystem<SceneManager>(); },
    [](Engine& e) { (void)e.GetSystem<InputSystem>(); },
    [](Engine& e) { (void)e.GetSystem<UISystem>(); },
    [](Engine& e) { (void)e.GetSystem<TapRouter>(); },
    [](Engine& e) { (void)e.GetSystem<PhysicsWorld>(); },
    [](Engine& e) { (void)e.GetSystem<AnimatorSystem>(); },
    [](Engine& e) { (void)e.GetSystem<TweenSystem>(); },
    [](Engine& e) { (void)e.GetSystem<NavigationSystem>(); },
    [](Engine& e) { (void)e.GetSystem<RenderSystem>(); },
};

// Writes what reaches it, with its object's name, into the journal.
class Witness : public Behaviour, public IAnimationEventReceiver {
public:
    explicit Witness(Journal& journal) : _journal(journal) {}

    // Prefixes the object's name, so Ring on the object "Game" is logged as "Game: Ring". The
    // expected list matches these strings exactly, so renaming an object or rewording a message
    // means changing the list too.
    void Write(const std::string& what) { _journal.push_back(Object().Name() + ": " + what); }
    void Start() override { Write("Start"); }
    void OnTap() override { Write("OnTap"); }
    // Both sides of a contact can report it: a witness on the trigger and one on the ground each
    // write a line naming the other.
    void OnTriggerEnter(Collider& other) override {
        Write("OnTriggerEnter " + other.Object().Name());
    }
    // The text comes from the event itself, which is how "OnLand" gets into the journal without
    // being spelled out in this class.
    void OnAnimationEvent(const AnimationEvent& event) override { Write(event.functionName); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    // Held by reference and written to even in OnDestroy, so the journal must outlive the engine.
    // PlayFrame declares it before the engine, which makes it the later of the two to be
    // destroyed.
    Journal& _journal;
};

// The frame's game logic: what its Update and LateUpdate see and start.
class Player final : public Witness {
public:
    // Keeps references to objects it does not own. The doomed one is gone once the frame of the
    // first Update ends, so this component is good for a single enabled frame, and PlayFrame steps
    // it just once.
    Player(Journal& journal, AudioSource& sound, NavMeshAgent& walker, SceneObject& doomed)
        : Witness(journal), _sound(sound), _walker(walker), _doomed(doomed) {}

    // Records what earlier phases have done, then starts one effect for each later phase. The
    // order in which those effects reach the journal shows the order of the phases, not the order
    // of the calls here.
    void Update() override {
        Write(_sound.IsPlaying() ? "Update, the sound plays" : "Update, the sound is over");
        _walkerBeforeMoves = _walker.GetTransform().Position();
        // Zero delay still goes through the scheduler: Ring is logged after Update has returned
        // but within the same frame. The string must match the key in Invokables.
        Invoke("Ring", 0.0f);
        GetComponent<Animator>()->SetTrigger("Land");
        // The getter and setter are stubs because no value is being animated; what counts is the
        // completion callback, expected in this same frame.
        Tweens().FloatTo(
            Object(), [] { return 0.0f; }, [](float) {}, 1.0f, 0.0f,
            {.onComplete = [this] { Write("tween completed"); }});
        // Destruction is deferred. Doomed's OnDestroy is expected as the last entry, after the
        // overlay is drawn, though it is requested here in Update.
        Engine::Get().Destroy(_doomed);
    }
    // Compares the agent's position with the one saved in Update. A difference means navigation
    // moved it between the two calls, so this line would read "stands" if navigation ran after
    // LateUpdate.
    void LateUpdate() override {
        const bool walked = _walker.GetTransform().Position() != _walkerBeforeMoves;
        Write(walked ? "LateUpdate, the agent walked" : "LateUpdate, the agent stands");
    }
    void Ring() { Write("Ring"); }
    [[nodiscard]] const InvokeTable& Invokables() const override {
        // Static, so the name-to-method table is built on the first call and the returned
        // reference stays valid afterwards.
        static const auto table = InvokeTable::Of<Player>({{"Ring", &Player::Ring}});
        return table;
    }

private:
    AudioSource& _sound;
    NavMeshAgent& _walker;
    SceneObject& _doomed;
    glm::vec3 _walkerBeforeMoves{0.0f};
};

// Queues a press and a release together, so one engine step sees the whole click. It returns void
// because ASSERT_EQ leaves the function with a plain return.
void PushClick(glm::vec2 screenPoint) {
    for (const bool down : {true, false}) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(screenPoint.x);
        // The points given here measure y up from the bottom, while SDL measures it down from the
        // top. With a height of 1792, y = 200 becomes 1592, so the new screen size must be set
        // before this is called.
        e.button.y = static_cast<Sint32>(static_cast<float>(Screen::Height()) - screenPoint.y);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
}

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops events left in the queue, so that an earlier test's input cannot add lines to the
        // journal.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // Builds the world after fetching the systems in `fetchOrder`, runs a first frame, then
    // returns what happens in the second.
    static Journal PlayFrame(const std::vector<std::function<void(Engine&)>>& fetchOrder) {
        Journal journal;
        Screen::SetSize(414, 896);
        Engine engine;
        for (const auto& fetch : fetchOrder) {
            fetch(engine);
        }
        // A separate scene that can be unloaded in the second frame while the rest of the world
        // stays up.
        Scene& old = engine.CreateScene("Old");
        old.CreateObject("Leaving").AddComponent<Witness>(journal);
        SceneObject& eye = engine.CreateObject("Main Camera");
        eye.GetTransform().SetPosition({0, 10, 0});
        // Pitched by 90 degrees to look straight down, so a click beside the button lands on the
        // ground below.
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        eye.AddComponent<Camera>();
        SceneObject& ground = engine.CreateObject("Ground");
        // The box is 1 unit high, so centring it at -0.5 puts its top face at y = 0.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>(BoxCollider::Def{.size = {20, 1, 20}});
        ground.AddComponent<Witness>(journal);
        SceneObject& volume = engine.CreateObject("Volume");
        // Inactive until the button is clicked, which holds back both its Start and its trigger
        // contact until the measured frame.
        volume.SetActive(false);
        volume.AddComponent<SphereCollider>(SphereCollider::Def{.radius = 1, .isTrigger = true});
        volume.AddComponent<Witness>(journal);
        SceneObject& late = engine.CreateObject("Late");
        // Here the component is disabled and not the object, so the frame covers both ways of
        // delaying a Start.
        late.AddComponent<Witness>(journal).SetEnabled(false);
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& buttonObject = canvas.CreateChild("Button");
        RectTransform::Require(buttonObject).SetSizeDelta({100, 100});
        buttonObject.AddComponent<UIImage>();
        // The handler wakes two objects in the middle of the frame. Their Starts and the physics
        // contact then have to follow in the same frame, which ties the input phase to the later
        // ones.
        buttonObject.AddComponent<Button>().OnClick.Subscribe([&journal, &volume, &late] {
            journal.push_back("Button: OnClick");
            volume.SetActive(true);
            late.GetComponent<Witness>()->SetEnabled(true);
        });
        auto& navigation = engine.GetSystem<NavigationSystem>();
        NavMeshGeometry floor;
        floor.AddBox(glm::mat4(1.0f), {0.0f, -0.1f, 0.0f}, {10.0f, 0.2f, 10.0f});
        std::string error;
        EXPECT_TRUE(navigation.BuildMesh(
            &engine, floor, {.agentRadius = 0.4f, .agentHeight = 1.0f, .cellSize = 0.1f}, error))
            << error;
        SceneObject& walkerObject = engine.CreateObject("Walker");
        walkerObject.GetTransform().SetPosition({-3, 0, 0});
        auto& walker = walkerObject.AddComponent<NavMeshAgent>();
        SceneObject& doomed = engine.CreateObject("Doomed");
        doomed.AddComponent<Witness>(journal);
        SceneObject& game = engine.CreateObject("Game");
        auto& sound = game.AddComponent<AudioSource>();
        // 96 samples at 48000 Hz last 2 ms, less than one step. If the audio clock runs before
        // Update the sound is already over there; otherwise Update would still see it playing.
        sound.SetClip(std::make_shared<AudioClip>("blip", std::vector<float>(96, 0.5f), 48000));
        game.AddComponent<Animator>().SetPreset(AnimatorPreset::Character);
        // Disabled during the first frame, so its Start and its only Update fall in the second.
        game.AddComponent<Player>(journal, sound, walker, doomed).SetEnabled(false);
        // Lets the witnesses that are already active run their Starts now; the clear below throws
        // those lines away.
        engine.Step(kDt);

        journal.clear();
        NavMeshPath path;
        EXPECT_TRUE(walker.CalculatePath({3, 0, 0}, path));
        walker.SetPath(path);
        sound.Play();
        game.GetComponent<Player>()->SetEnabled(true);
        // The unload is only requested here. Leaving's OnDestroy and this callback are expected at
        // the head of the next frame.
        SceneManager::Get().UnloadSceneAsync(old)->OnCompleted(
            [&journal](AsyncOperation&) { journal.push_back("scene unloaded"); });
        // A larger screen: only canvases fitted before the pointer put the button under it.
        Screen::SetSize(828, 1792);
        // A button still laid out for 414 x 896 would be centred on (207, 448), and with a size of
        // 100 it would end well short of this point.
        PushClick({414, 896});  // the button, at the centre
        PushClick({100, 200});  // the ground
        // Subscribed after the first step, so only the second frame's drawing is logged.
        engine.GetSystem<RenderSystem>().OnDrawOverlay.Subscribe(
            [&journal](FrameBuilder&) { journal.push_back("overlay drawn"); });
        engine.Step(kDt);
        // A copy: the engine's shutdown still writes to the journal.
        Journal observed = journal;
        return observed;
    }
};

// Each run is compared with a written-out list and not just with the other run, so an order that
// is wrong in both runs fails as well.
TEST_F(FrameOrder, SystemsFetchedInReverseOrderMakeTheSameFrame) {
    const Journal forward = PlayFrame(kFetchSystems);
    // The braces hold two reverse iterators, which cannot be called as functions, so they select
    // the vector's range constructor and not a two-element list.
    const Journal reversed = PlayFrame({kFetchSystems.rbegin(), kFetchSystems.rend()});
    // Game starts before Volume and Late because it was enabled before the step, while the click
    // enabled the other two during it.
    const Journal expected = {
        "Leaving: OnDestroy",  // scene loading
        "scene unloaded",
        "Button: OnClick",  // input, canvas layout, pointer: the UI first
        "Ground: OnTap",    // then the world
        "Game: Start",      // pending Starts
        "Volume: Start",
        "Late: Start",
        "Volume: OnTriggerEnter Ground",  // physics
        "Ground: OnTriggerEnter Volume",
        "Game: Update, the sound is over",     // the audio clock ran first
        "Game: Ring",                          // the scheduler
        "Game: OnLand",                        // animation
        "Game: tween completed",               // tweens
        "Game: LateUpdate, the agent walked",  // navigation
        "overlay drawn",                       // render
        "Doomed: OnDestroy",                   // end-of-frame destruction
    };
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(reversed, expected);
}

}  // namespace
}  // namespace Platform
