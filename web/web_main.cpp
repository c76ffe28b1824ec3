// The game in a web page: the same engine, scenes and SDL2 drawing, input mapping and sound as the
// desktop window, driven by the browser. The browser owns the loop, so the game runs as a function
// of one frame (RunFrame) that the page calls at every animation frame. The page's script
// (web/pre.js) mounts the save folder from the browser's storage before main runs, syncs it when
// asked, pauses on leaving the page and unlocks sound at the first touch.
#include <SDL.h>
#include <dirent.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/dump.h"
#include "app/game.h"
#include "app/game_config.h"
#include "app/sdl_input.h"
#include "app/sdl_keys.h"
#include "app/sdl_scene_draw.h"
#include "app/sdl_sound.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "scenes/registry.h"

namespace {

// The folder of the save file; web/pre.js mounts the browser's storage there.
constexpr const char* kSaveDir = "/save";
// The longest frame the game is told about: a page that comes back after a while continues where
// it was instead of jumping ahead.
constexpr double kMaxFrameSeconds = 0.1;
// A haptic pulse, in milliseconds of vibration.
constexpr int kPulseMs = 15;

struct WebGame {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<app::SceneDrawer> drawer;
  std::unique_ptr<app::SoundPlayer> sound;
  app::InputMapper mapper;
  app::DrawOptions options;
  double lastMs = 0;
  bool paused = false;
  bool failed = false;
  // The save folder as last handed to storage (each file's name, size and time): any difference
  // means a write to sync.
  std::string stored;
  Uint32 bars = 0;  // the page background last set, 0xRRGGBB
  std::string dump;
};

WebGame* game = nullptr;

// The whole canvas is the play area: the page gives the canvas the screen's shape, and the game
// lays itself out for it.
app::View CurrentView(const WebGame& g) {
  return app::ViewOfWindow(g.window, g.renderer);
}

// Shows a message over the page (web/page.js), for faults the player must hear about.
void ShowFault(const std::string& message) {
  std::fprintf(stderr, "blockpuzzle: %s\n", message.c_str());
  EM_ASM({ Module.bpFault(UTF8ToString($0)); }, message.c_str());
}

// Keeps the canvas the CSS size of its box at the device's pixel ratio. SDL follows the page's
// resize events; this catches a box that changed without one (a safe-area inset, a ratio change).
void FollowCanvasSize(WebGame& g) {
  double cssW = 0, cssH = 0;
  if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS) return;
  const int w = std::max(1, static_cast<int>(cssW)), h = std::max(1, static_cast<int>(cssH));
  int ww = 0, wh = 0;
  SDL_GetWindowSize(g.window, &ww, &wh);
  if (w != ww || h != wh) SDL_SetWindowSize(g.window, w, h);
}

void HandleEvents(WebGame& g) {
  platform::Engine& engine = *g.engine;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (g.mapper.Handle(e, engine.input())) continue;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.sym == SDLK_d)
        g.options.rays = !g.options.rays;
      else
        app::PressKeyButton(engine, e.key.keysym.sym);
    } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      g.mapper.Release(engine.input());
    }
  }
}

// Each file of the save folder with its size and modification time. The game writes the
// preferences and the game in progress there (and removes the latter), always by replacing a whole
// file, so any write shows here.
std::string FolderSignature() {
  std::string signature;
  DIR* dir = opendir(kSaveDir);
  if (!dir) return signature;
  while (const dirent* entry = readdir(dir)) {
    const std::string path = std::string(kSaveDir) + "/" + entry->d_name;
    struct stat st {};
    if (entry->d_name[0] == '.' || stat(path.c_str(), &st) != 0) continue;
    signature += std::string(entry->d_name) + ' ' + std::to_string(st.st_size) + ' ' +
                 std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) +
                 '\n';
  }
  closedir(dir);
  return signature;
}

// Hands every change of the save folder to the browser's storage in the frame it happened.
void SyncWhenChanged(WebGame& g) {
  std::string now = FolderSignature();
  if (now == g.stored) return;
  g.stored = std::move(now);
  EM_ASM({ Module.bpSync(); });
}

void Draw(WebGame& g, const app::View& view) {
  app::Color bars{0, 0, 0, 1};
  if (platform::Camera* cam = g.engine->mainCamera())
    bars = app::Scaled(cam->backgroundColor, 0.55f);
  auto byte = [](float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
  };
  const Uint8 r = byte(bars.r), gr = byte(bars.g), b = byte(bars.b);
  // The page around the canvas (the notch, the home bar) in the colour of the game's bars.
  const Uint32 rgb = (Uint32{r} << 16) | (Uint32{gr} << 8) | b;
  if (rgb != g.bars) {
    g.bars = rgb;
    EM_ASM({ Module.bpBackground($0); }, rgb);
  }
  SDL_RenderSetViewport(g.renderer, nullptr);
  SDL_SetRenderDrawColor(g.renderer, r, gr, b, 255);
  SDL_RenderClear(g.renderer);
  const SDL_Rect area{view.area.x, view.area.y, view.area.w, view.area.h};
  SDL_RenderSetViewport(g.renderer, &area);
  g.drawer->Draw(*g.engine, g.options);
  SDL_RenderPresent(g.renderer);
}

void RunFrame(void* arg) {
  WebGame& g = *static_cast<WebGame*>(arg);
  if (g.failed) return;
  try {
    FollowCanvasSize(g);
    const app::View view = CurrentView(g);
    g.mapper.SetView(view);
    HandleEvents(g);
    if (view.area.w != g.engine->screenWidth() || view.area.h != g.engine->screenHeight())
      g.engine->SetScreenSize(view.area.w, view.area.h);
    const double nowMs = emscripten_get_now();
    const double dt = std::clamp((nowMs - g.lastMs) / 1000.0, 0.0, kMaxFrameSeconds);
    g.lastMs = nowMs;
    g.engine->Step(static_cast<float>(dt));
    if (g.sound) g.sound->Update();
    SyncWhenChanged(g);
    Draw(g, view);
    if (g.engine->frame() == 1) EM_ASM({ Module.bpFirstFrame(); });
  } catch (const std::exception& e) {
    // An exception escaping game code: the page says so instead of freezing silently.
    g.failed = true;
    ShowFault(std::string("the game stopped: ") + e.what());
    emscripten_cancel_main_loop();
  }
}

}  // namespace

extern "C" {

// The scene dump of the current frame, for the page's test hook.
EMSCRIPTEN_KEEPALIVE const char* bp_web_dump() {
  if (!game || !game->engine) return "";
  game->dump = app::DumpScene(*game->engine);
  return game->dump.c_str();
}

// The number of frames run so far, for the page's test hook.
EMSCRIPTEN_KEEPALIVE double bp_web_frame() {
  return game && game->engine ? static_cast<double>(game->engine->frame()) : 0;
}

// Leaving the page (1) or coming back (0). Away, no frame runs: a held piece is let go where it
// is, and the clock starts afresh on return so the game does not jump ahead.
EMSCRIPTEN_KEEPALIVE void bp_web_set_paused(int paused) {
  if (!game || game->failed || (paused != 0) == game->paused) return;
  game->paused = paused != 0;
  if (game->paused) {
    game->mapper.Release(game->engine->input());
    emscripten_pause_main_loop();
  } else {
    game->lastMs = emscripten_get_now();
    emscripten_resume_main_loop();
  }
}

// Browsers start sound only from a person's gesture: the page calls this inside the first touch,
// click or key press, and the audio device opens then.
EMSCRIPTEN_KEEPALIVE void bp_web_start_sound() {
  if (!game || game->sound || !game->engine) return;
  game->sound = std::make_unique<app::SoundPlayer>(game->engine->audio());
}

}  // extern "C"

namespace {

// The page passes its query as arguments (?seed=7&scene=Board gives --seed 7 --scene Board): the
// flags that make sense in a page are taken, checked as on the command line.
bool ReadArguments(int argc, char** argv, app::GameConfig& config, std::string* error) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::SceneManager known;
  scenes::RegisterAll(known);
  const app::CliResult cli = app::ParseCommandLine(args, known);
  if (cli.action != app::CliAction::Run) {
    *error = cli.action == app::CliAction::Help ? "the page takes only seed and scene" : cli.error;
    return false;
  }
  config.seed = cli.config.seed;
  config.scene = cli.config.scene;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Mouse input stays mouse input; touches arrive as finger events (and as mouse events marked
  // SDL_TOUCH_MOUSEID, which the input mapping drops).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Keys reach the page's other listeners too (the browser's own shortcuts keep working).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    ShowFault(std::string("cannot start the graphics: ") + SDL_GetError());
    return 1;
  }
  game = new WebGame;
  double cssW = 360, cssH = 640;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  game->window = SDL_CreateWindow("Block Puzzle", 0, 0, std::max(1, static_cast<int>(cssW)),
                                  std::max(1, static_cast<int>(cssH)),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (game->window) game->renderer = SDL_CreateRenderer(game->window, -1, SDL_RENDERER_ACCELERATED);
  if (game->window && !game->renderer) game->renderer = SDL_CreateRenderer(game->window, -1, 0);
  if (!game->window || !game->renderer) {
    ShowFault(std::string("cannot draw on this page: ") + SDL_GetError());
    return 1;
  }
  const app::View view = CurrentView(*game);
  game->mapper.SetView(view);
  app::GameConfig config;
  if (std::string error; !ReadArguments(argc, argv, config, &error)) {
    ShowFault("the page's address asks for something the game cannot do: " + error);
    return 1;
  }
  config.width = view.area.w;
  config.height = view.area.h;
  config.dataDir = kSaveDir;
  std::string error;
  try {
    game->engine = app::CreateGame(config, view.area.w, view.area.h, &error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!game->engine) {
    ShowFault("cannot start the game: " + error);
    return 1;
  }
  game->stored = FolderSignature();
  game->engine->haptics().onPulse = [] { EM_ASM({ Module.bpVibrate($0); }, kPulseMs); };
  game->drawer = std::make_unique<app::SceneDrawer>(game->renderer);
  game->lastMs = emscripten_get_now();
  EM_ASM({ Module.bpStarted(); });
  // The browser calls RunFrame at every animation frame; main returns to it at once.
  emscripten_set_main_loop_arg(RunFrame, game, 0, true);
  return 0;
}
