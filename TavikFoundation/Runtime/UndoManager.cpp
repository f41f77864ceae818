#include "TavikFoundation/Runtime/UndoManager.h"

#include <utility>

namespace tavik {

void UndoManager::registerUndo(Handler handler) {
  if (mode_ != Mode::normal) {
    replayed_->steps.push_back(std::move(handler));
    return;
  }
  if (!open_) {
    open_ = Group{};
    if (queue_)
      queue_->atEndOfTurn([weak = std::weak_ptr<UndoManager*>(self_)] {
        if (auto self = weak.lock()) (*self)->closeGroup();
      });
  }
  open_->steps.push_back(std::move(handler));
  redoStack_.clear();
}

void UndoManager::setActionName(std::string name) {
  if (mode_ != Mode::normal)
    replayed_->name = std::move(name);
  else if (open_)
    open_->name = std::move(name);
  else if (!undoStack_.empty())
    undoStack_.back().name = std::move(name);
}

void UndoManager::closeGroup() {
  if (!open_) return;
  if (!open_->steps.empty()) undoStack_.push_back(std::move(*open_));
  open_.reset();
}

bool UndoManager::canUndo() const {
  return !undoStack_.empty() || (open_ && !open_->steps.empty());
}

void UndoManager::replay(std::vector<Group>& from, std::vector<Group>& to, Mode mode) {
  closeGroup();
  if (from.empty() || mode_ != Mode::normal) return;
  Group group = std::move(from.back());
  from.pop_back();
  replayed_ = Group{{}, group.name};
  mode_ = mode;
  for (auto step = group.steps.rbegin(); step != group.steps.rend(); ++step) (*step)();
  mode_ = Mode::normal;
  Group inverse = std::move(*replayed_);
  replayed_.reset();
  if (!inverse.steps.empty()) to.push_back(std::move(inverse));
}

void UndoManager::undo() {
  replay(undoStack_, redoStack_, Mode::undoing);
}

void UndoManager::redo() {
  replay(redoStack_, undoStack_, Mode::redoing);
}

std::string UndoManager::undoActionName() const {
  if (open_ && !open_->steps.empty()) return open_->name;
  return undoStack_.empty() ? std::string() : undoStack_.back().name;
}

std::string UndoManager::redoActionName() const {
  return redoStack_.empty() ? std::string() : redoStack_.back().name;
}

std::string UndoManager::undoMenuItemTitle() const {
  auto name = undoActionName();
  return name.empty() ? "Undo" : "Undo " + name;
}

std::string UndoManager::redoMenuItemTitle() const {
  auto name = redoActionName();
  return name.empty() ? "Redo" : "Redo " + name;
}

}  // namespace tavik
