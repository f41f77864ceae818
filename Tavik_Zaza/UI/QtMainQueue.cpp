#include "Tavik_Zaza/UI/QtMainQueue.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>
#include <chrono>

namespace tavik {

QtMainQueue::QtMainQueue() : receiver_(new QObject) {}

QtMainQueue::~QtMainQueue() {
  delete receiver_;
}

void QtMainQueue::post(Task task) {
  QMetaObject::invokeMethod(receiver_, std::move(task), Qt::QueuedConnection);
}

Cancellable QtMainQueue::postAfter(Clock::Duration delay, Task task) {
  auto handle = Cancellable::make();
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay);
  QTimer::singleShot(ms, receiver_, [handle, task = std::move(task)] {
    if (!handle.isCancelled()) task();
  });
  return handle;
}

void QtMainQueue::atEndOfTurn(Task task) {
  endOfTurn_.push_back(std::move(task));
  if (endOfTurnPosted_) return;
  endOfTurnPosted_ = true;
  post([this] { runEndOfTurn(); });
}

void QtMainQueue::runEndOfTurn() {
  endOfTurnPosted_ = false;
  auto tasks = std::move(endOfTurn_);
  endOfTurn_.clear();
  for (auto& task : tasks) task();
}

bool QtMainQueue::isMainThread() const {
  return QThread::currentThread() == receiver_->thread();
}

}  // namespace tavik
