/*
 * Keeps the occupied flag and the weak piece reference in step, set by Occupy and cleared by
 * BlastBox; the hover highlight runs separately through SetOver.
 */
#include "board/grid_box.h"

#include "board/shape_box.h"
#include "platform/json.h"
#include "platform/scene_object.h"

void GridBox::Start() {
  animator = object().GetComponent<platform::Animator>();
}

void GridBox::SetOver(bool over) {
  // A shape may hover before this cell's start has found the animator.
  if (!animator) animator = object().GetComponent<platform::Animator>();
  if (animator) animator->SetBool("Over", over);
}

void GridBox::MarkBox() {
  SetOver(true);
}

void GridBox::UnMarkBox() {
  SetOver(false);
}

void GridBox::Occupy(ShapeBox& piece) {
  box = &piece;
  isOccupied = true;
  // Raised last, so listeners find the cell already taken.
  OnBoxOccupied.Invoke();
}

void GridBox::BlastBox() {
  // Where a full row and a full column cross, the grid blasts the cell twice; the second call ends
  // here.
  if (!isOccupied) return;
  // The piece may already be gone; the cell is freed regardless.
  if (ShapeBox* piece = box.get()) piece->Blast();
  isOccupied = false;
  box = nullptr;
}

void GridBox::Describe(platform::JsonWriter& out) const {
  out.Field("isOccupied", isOccupied);
  if (ShapeBox* piece = box.get())
    out.Field("box", piece->object().Path());
  else
    out.Key("box").Null();
}
