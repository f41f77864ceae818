#include "Tavik_Zaza/UI/CopyButtonModel.h"

namespace tavik {

CopyButtonModel::CopyButtonModel(MainQueue& queue, std::function<void(const QString&)> copy, QObject* parent)
    : LiveProperties(parent), button_(queue, [copy = std::move(copy)](const std::string& text) {
        if (copy) copy(QString::fromStdString(text));
      }) {
  watch_ = button_.copied.observe([this](bool) { refresh(); });
  refresh();
}

}  // namespace tavik
