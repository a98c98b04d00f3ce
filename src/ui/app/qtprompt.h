#pragma once
// The real Prompt: QMessageBox and QInputDialog over the main window.

#include "seams/prompt.h"

class QWidget;

namespace corvane::ui {

class QtPrompt final : public Prompt {
public:
    explicit QtPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    PromptAnswer ask(const PromptMessage& message) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;

private:
    QWidget* m_parent;
};

} // namespace corvane::ui
