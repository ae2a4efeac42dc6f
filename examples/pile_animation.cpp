// The picture pile and frame animations: one pile filled from the folder
// "Lawyer Anims" beside the executable, and the Lawyer's eight run series
// played from it in a ring, each facing away from the middle; two still
// pictures, fetched by name, stand in the middle. Holding the left mouse
// button stops the animations. Escape ends the program.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "actors/animation.h"
#include "actors/delta_time.h"
#include "assets/load_folder.h"
#include "platform/core/files.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"

using namespace lawyer2d;

int main() {
    try {
        EnterExecutableFolder();
        OpenGraphics(640, 512, 0, 60);
        SetClearColor(70, 90, 110);

        const GraphicPilePtr pile = GraphicPile::Create();
        LoadFolder("Lawyer Anims", *pile);
        std::printf("%d pictures in the pile\n", pile->count);

        // Direction d (0 right, then clockwise in steps of 45 degrees) and its series.
        const char* series[] = {"Run Right", "Run Down Right", "Run Down", "Run Down Left",
                                "Run Left",  "Run Up Left",    "Run Up",   "Run Up Right"};
        std::vector<AnimationPtr> runs;
        for (const char* name : series) {
            runs.push_back(Animation::Create(name, pile, 1, 1.0f / 30.0f));
            runs.back()->Play();
        }

        std::int32_t last = Milliseconds();
        while (!KeyWasHit(kKeyEscape)) {
            const std::int32_t now = Milliseconds();
            deltaTime = static_cast<float>(now - last) / 1000.0f;
            last = now;

            const bool hold = MouseDown(kMouseLeft) != 0;
            SetBlendMode(kBlendAlpha);
            for (std::size_t d = 0; d < runs.size(); ++d) {
                if (hold)
                    runs[d]->Stop();
                else
                    runs[d]->Play();
                runs[d]->Update();
                const int angle = static_cast<int>(d) * 45;
                runs[d]->Draw(320 + static_cast<int>(170 * CosDegrees(angle)),
                              256 + static_cast<int>(170 * SinDegrees(angle)));
            }
            DrawPicture(*pile->GetByName("Face Down"), 290, 256, 0);
            DrawPicture(*pile->GetByName("Face Up"), 350, 256, 0);
            PresentFrame();
            ClearFrame();
        }
        return 0;
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
