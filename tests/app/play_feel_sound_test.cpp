// The main scene's sounds through SDL_mixer (on SDL's dummy audio driver): a piece gliding home
// and a result screen coming in are heard at the effects' level, and not at all while the menu's
// sound switch is off.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "app/sdl_sound.h"
#include "tests/modes/main_fixture.h"

namespace {

class PlayFeelSound : public modes_test::MainFixture {
 protected:
  void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { SDL_Quit(); }

  // The volume of every effect channel that is playing; -1 when none plays.
  static int PlayingVolume() {
    int volume = -1;
    for (int c = 1; c < Mix_AllocateChannels(-1); ++c)
      if (Mix_Playing(c)) volume = std::max(volume, Mix_Volume(c, -1));
    return volume;
  }
  // Lets the tray's first piece go over an occupied cell, where it does not fit.
  void LetGoWhereItDoesNotFit() {
    Shape& piece = Waiting(0);
    Press(piece.object().position());
    MoveTo(PointerFor(piece, 1, 0));
    Step();
    Release(PointerFor(piece, 1, 0));
    Step();
  }
  void LetItLand() {
    ASSERT_TRUE(StepUntil([&] { return Waiting(0).object().position() == Waiting(0).originPos; }));
  }
};

TEST_F(PlayFeelSound, TheGlideAndAResultScreensEntranceAreHeardOnlyWithTheSoundSwitchOn) {
  Load();
  app::SoundPlayer player(engine.audio());
  ASSERT_TRUE(player.open());
  StartGame({"Square2"});
  modes_test::Cells keep = modes_test::LastSquareBlastsRowZero();
  FillAllBut(keep);

  Mix_HaltChannel(-1);
  LetGoWhereItDoesNotFit();
  ASSERT_EQ(PlayedCount("glide"), 1);
  player.Update();
  EXPECT_GT(PlayingVolume(), 0) << "heard with the sound switch on";
  LetItLand();

  // The menu's sound switch off (its own operation, as a press on it calls it): the effects' level
  // goes to silence, and so do the glide and the result screen's entrance.
  canvas->mainMenu->SetAudio(false);
  Mix_HaltChannel(-1);
  LetGoWhereItDoesNotFit();
  ASSERT_EQ(PlayedCount("glide"), 2);
  player.Update();
  EXPECT_EQ(PlayingVolume(), 0);
  LetItLand();

  Place(Waiting(0), 2, 0);
  ASSERT_TRUE(Shown(canvas->gameOver.get()));
  Mix_HaltChannel(-1);
  ASSERT_TRUE(StepUntil([&] { return PlayedCount("entrance") == 1; }));
  player.Update();
  EXPECT_EQ(PlayingVolume(), 0);
  // The music switch alone leaves the effects alone.
  canvas->mainMenu->SetAudio(true);
  canvas->mainMenu->SetMusic(false);
  player.Update();
  EXPECT_GT(PlayingVolume(), 0);
}

}  // namespace
