#pragma once
// Undo and redo of user changes. Every step registered during one turn of
// the main queue forms one group, undone and redone together; steps
// registered while undoing become the redo group, and those registered while
// redoing a new undo group. A fresh change clears what could be redone.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/Runtime/MainQueue.h"

namespace tavik {

class UndoManager {
 public:
  using Handler = std::function<void()>;

  // Groups by turn of `queue`; without one, a group lasts until
  // `closeGroup`, an undo or a redo.
  explicit UndoManager(MainQueue* queue = nullptr) : queue_(queue) {}
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  void registerUndo(Handler handler);
  // Names the group being built (the one a change, undo or redo is adding
  // to); the menu shows it after "Undo " and "Redo ".
  void setActionName(std::string name);
  void closeGroup();

  bool canUndo() const;
  bool canRedo() const { return !redoStack_.empty(); }
  // Runs the latest group's steps, last first.
  void undo();
  void redo();
  bool isUndoing() const { return mode_ == Mode::undoing; }
  bool isRedoing() const { return mode_ == Mode::redoing; }

  std::string undoActionName() const;
  std::string redoActionName() const;
  // "Undo " followed by the action name, or "Undo" when it has none.
  std::string undoMenuItemTitle() const;
  std::string redoMenuItemTitle() const;

 private:
  struct Group {
    std::vector<Handler> steps;
    std::string name;
  };
  enum class Mode { normal, undoing, redoing };

  void replay(std::vector<Group>& from, std::vector<Group>& to, Mode mode);

  MainQueue* queue_;
  // Lets a group-closing call outlive the manager harmlessly.
  std::shared_ptr<UndoManager*> self_ = std::make_shared<UndoManager*>(this);
  std::vector<Group> undoStack_;
  std::vector<Group> redoStack_;
  std::optional<Group> open_;      // the group of the turn now running
  std::optional<Group> replayed_;  // the group an undo or redo is building
  Mode mode_ = Mode::normal;
};

}  // namespace tavik
