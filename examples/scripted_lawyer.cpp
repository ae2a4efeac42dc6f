// The Lawyer steered by a script: each frame the program calls the script's
// steer(x, y, seconds), and the script answers through two functions the
// program registers, run(angle) and stand(). The script is the file
// "scripted-lawyer.lua" beside the executable; its failures are printed and
// leave the Lawyer standing. Escape ends the program.

#include <cstdio>
#include <exception>
#include <memory>

#include "actors/delta_time.h"
#include "actors/lawyer.h"
#include "assets/load_folder.h"
#include "platform/core/files.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "script/script_engine.h"

using namespace lawyer2d;

namespace {

// A Lawyer that moves where the script says instead of reading keys.
class ScriptedLawyer : public Lawyer {
public:
    int wantedAngle = 0;
    bool wantsToRun = false;

    void Move() override {
        angle = wantedAngle;
        moving = wantsToRun ? 1 : 0;
        x = static_cast<float>(x + speed * moving * CosDegrees(angle) * deltaTime);
        y = static_cast<float>(y + speed * moving * SinDegrees(angle) * deltaTime);
    }
};

// What the registered functions reach: the engine (for its arguments) and the Lawyer.
ScriptEngine* engine = nullptr;
ScriptedLawyer* lawyer = nullptr;

int Run(lua_State* state) {
    lawyer->wantedAngle = engine->ArgInt(state, 1);
    lawyer->wantsToRun = true;
    return 0;
}

int Stand(lua_State*) {
    lawyer->wantsToRun = false;
    return 0;
}

} // namespace

int main() {
    try {
        EnterExecutableFolder();
        OpenGraphics(640, 512, 0, 60);
        SetClearColor(155, 155, 155);

        const auto steered = std::make_shared<ScriptedLawyer>();
        steered->x = 320, steered->y = 240, steered->speed = 200;
        steered->pile = GraphicPile::Create();
        LoadFolder("Lawyer Anims", *steered->pile);
        steered->CreateAnims();
        lawyer = steered.get();

        const std::shared_ptr<ScriptEngine> script = ScriptEngine::Create();
        engine = script.get();
        script->RegisterFunction(Run, "run");
        script->RegisterFunction(Stand, "stand");
        bool steering = script->RunFile("scripted-lawyer.lua") == 1;

        std::int32_t last = Milliseconds();
        while (!KeyWasHit(kKeyEscape)) {
            const std::int32_t now = Milliseconds();
            deltaTime = static_cast<float>(now - last) / 1000.0f;
            last = now;

            if (steering) {
                script->ClearCall();
                script->AddNumberArg(steered->x);
                script->AddNumberArg(steered->y);
                script->AddNumberArg(deltaTime);
                if (script->CallFunction("steer", 0) == 0) {
                    std::fprintf(stderr, "steer: %s\n", script->LastError().c_str());
                    steering = false;
                    steered->wantsToRun = false;
                }
            }
            steered->Update();
            SetBlendMode(kBlendAlpha);
            steered->Draw(0, 0);
            PresentFrame();
            ClearFrame();
        }
        return 0;
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
