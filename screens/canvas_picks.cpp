/*
 * Runs the chest room as a cycle of requests and reports. A chest asks to be opened, the room
 * agrees while picks remain, and the chest's report that it opened moves the counters and decides
 * which bottom control shows. Awake wires the chests and buttons once; Render then resets the room
 * and deals prizes out of the caller's list. Button presses go out as events, and the owner
 * answers a request for more picks through GivePicks.
 */
#include "screens/canvas_picks.h"

#include <cstddef>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "platform/wrapping.h"
#include "screens/child_lookup.h"

namespace Canvases {

namespace {

// The counters have no overflow check of their own: they wrap.
using platform::WrapAdd;

// Continue comes with the ninth opened chest: the room is laid out for nine.
constexpr std::int32_t kPicksBeforeContinue = 8;

// Accepts an empty Ref, so callers can switch an element that the scene lacks without testing it
// first.
void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void CanvasPicks::Awake() {
  const platform::LifeHandle self = platform::LifeOf(*this);

  platform::SceneObject* buttons = lookup::Object(*this, &object(), "Panel/Buttons");
  picksLeftButton = lookup::Object(*this, buttons, "PicksLeft");
  bestPrizeText = lookup::Widget<platform::Text>(*this, &object(), "Panel/BestPrize");

  continueButton = lookup::Object(*this, buttons, "Continue");
  // When "Continue" itself is missing, Widget gets a null parent and returns null without logging
  // a second time.
  if (auto* b = lookup::Widget<platform::Button>(*this, continueButton.get(), "Button"))
    b->onClick.AddListener(self, [this] { OnContinueButtonClicked.Invoke(); });
  SetActive(continueButton, false);

  noThanksButton = lookup::Object(*this, buttons, "NoThanks");
  if (auto* b = lookup::Widget<platform::Button>(*this, noThanksButton.get(), "Button"))
    b->onClick.AddListener(self, [this] { OnNoThanksButtonClicked.Invoke(); });
  SetActive(noThanksButton, false);

  // The double button stays as the scene has it here; Render hides it.
  doubleButton = lookup::Object(*this, buttons, "Double");
  if (doubleButton) {
    if (auto* b = doubleButton->GetComponent<platform::Button>())
      b->onClick.AddListener(self, [this] {
        // Hidden before the event goes out, so whatever a listener then does to the button stands.
        SetActive(noThanksButton, false);
        OnMorePicksRequested.Invoke();
      });
    else
      engine().debug().Log("CanvasPicks on \"" + object().Path() + "\": \"" + doubleButton->Path() +
                           "\" has no Button");
  }

  picks.clear();
  if (platform::SceneObject* panel = lookup::Object(*this, &object(), "Panel/Picks"))
    for (Pick* chest : panel->GetComponentsInChildren<Pick>()) {
      picks.emplace_back(chest);
      // The listeners hold a Ref instead of the raw pointer and look the chest up on each call, so
      // a chest that is gone is skipped.
      platform::Ref<Pick> ref(chest);
      chest->OnItemPickedRequest.AddListener(self, [this, ref] {
        if (Pick* c = ref.get()) OnPickRequested(*c);
      });
      chest->OnItemPicked.AddListener(self, [this, ref] {
        if (Pick* c = ref.get()) OnPickOpened(*c);
      });
    }
}

void CanvasPicks::Render(std::vector<std::int32_t>& picksOptions, std::int32_t numberOfPicks,
                         bool allowMore) {
  // The best prize counts the whole list, also entries that no chest will receive.
  std::int32_t bestPrize = 0;
  // Must run before SetPrizes, which erases the entries it deals. Starting from 0 means that an
  // empty list, or one with only negative entries, shows 0.
  for (std::int32_t prize : picksOptions)
    if (prize > bestPrize) bestPrize = prize;
  totalPicks = 0;
  SetActive(continueButton, false);
  SetActive(noThanksButton, false);
  if (bestPrizeText) bestPrizeText->text = "Best prize:" + std::to_string(bestPrize);
  object().SetActive(true);
  // Set ahead of UpdatePicksLeft, which prints this counter.
  picksCounter = numberOfPicks;
  allowMorePicks = allowMore;
  UpdatePicksLeft();
  // A room given no picks starts out of picks, where it can offer more.
  if (picksCounter < 1) ShowDouble();
  SetPrizes(picksOptions, picks);
  SetActive(doubleButton, false);
}

// Draws without replacement, so no entry is dealt twice. With {5, 10, 20} and index 1 the chest
// gets 10 and the next one draws from {5, 20}. Once the list is empty, the remaining chests are
// rendered with a prize of 0.
void CanvasPicks::SetPrizes(std::vector<std::int32_t>& pickOptions,
                            const std::vector<platform::Ref<Pick>>& chests) {
  for (const platform::Ref<Pick>& ref : chests) {
    Pick* chest = ref.get();
    // A chest that is gone is passed over before the draw, so it uses up no entry of the list.
    if (!chest) continue;
    // A list shorter than the room leaves the remaining chests empty rather than reading past it.
    std::int32_t prize = 0;
    if (!pickOptions.empty()) {
      const int index = engine().random().Range(0, static_cast<int>(pickOptions.size()));
      const auto at = pickOptions.begin() + static_cast<std::ptrdiff_t>(index);
      prize = *at;
      pickOptions.erase(at);
    }
    chest->Render(prize);
  }
}

void CanvasPicks::UpdatePicksLeft() {
  SetActive(picksLeftButton, true);
  if (!picksLeftButton) return;
  if (auto* label = picksLeftButton->GetComponent<platform::Text>())
    label->text = std::to_string(picksCounter) + " Picks left";
}

void CanvasPicks::ShowDouble() {
  SetActive(picksLeftButton, false);
}

// Leaves totalPicks alone, so chests opened before the grant still count towards the nine that
// bring up Continue.
void CanvasPicks::GivePicks(std::int32_t count) {
  picksCounter = count;
  if (count >= 1) {
    SetActive(picksLeftButton, true);
    SetActive(doubleButton, false);
  }
  UpdatePicksLeft();
}

// Only grants the request. The counter goes down in OnPickOpened, when the chest raises
// OnItemPicked.
void CanvasPicks::OnPickRequested(Pick& chest) {
  if (picksCounter >= 1) chest.Picked();
}

// The number of opened chests outranks the picks left. Given 3 picks, the third chest brings
// picksCounter to 0 with totalPicks at 3, so the counter label goes away. After GivePicks(6) the
// ninth chest again brings picksCounter to 0, but totalPicks is now 9, above 8, so Continue
// appears instead. In between, the label is refreshed after each chest.
void CanvasPicks::OnPickOpened(Pick& chest) {
  totalPrize = WrapAdd(totalPrize, chest.prize);
  totalPicks = WrapAdd(totalPicks, 1);
  picksCounter = WrapAdd(picksCounter, -1);
  if (picksCounter == 0 && totalPicks <= kPicksBeforeContinue) {
    ShowDouble();
  } else if (totalPicks <= kPicksBeforeContinue) {
    UpdatePicksLeft();
  } else {
    SetActive(picksLeftButton, false);
    SetActive(continueButton, true);
  }
}

void CanvasPicks::Deactivate(float delay) {
  StartRoutine(deactivate(delay));
}

platform::Routine CanvasPicks::deactivate(float delay) {
  return deactivation_.Run(*this, OnDeactivated, delay);
}

void CanvasPicks::Describe(platform::JsonWriter& out) const {
  out.Field("picksCounter", picksCounter);
  out.Field("totalPicks", totalPicks);
  out.Field("totalPrize", totalPrize);
  out.Field("allowMorePicks", allowMorePicks);
}

}  // namespace Canvases
