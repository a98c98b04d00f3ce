/*
 * Turns prompt requests into modal Qt dialogs parented to m_parent. ask maps the PromptIcon and
 * PromptButtons to a QMessageBox, runs it, and maps the pressed button back to a PromptAnswer.
 * askText wraps QInputDialog and reports a dismissed dialog as no value. The three helpers in the
 * anonymous namespace are plain mappings; escape handling and line-break cleanup happen in ask.
 */
#include "ui/app/qtprompt.h"

#include <QInputDialog>
#include <QMessageBox>

namespace corvane::ui {

namespace {

// Exclamation becomes Warning; None and any value not listed fall through to NoIcon.
QMessageBox::Icon toIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Exclamation: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A value not listed falls back to a lone Ok button.
QMessageBox::StandardButtons toButtons(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return QMessageBox::Ok;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case PromptButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Any code not listed, Ok among them, becomes PromptAnswer::Ok; ask deals with Escape and 0 before
// calling this.
PromptAnswer toAnswer(int button)
{
    switch (button) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Cancel: return PromptAnswer::Cancel;
    case QMessageBox::Retry: return PromptAnswer::Retry;
    case QMessageBox::Abort: return PromptAnswer::Abort;
    case QMessageBox::Ignore: return PromptAnswer::Ignore;
    default: break;
    }
    return PromptAnswer::Ok;
}

} // namespace

PromptAnswer QtPrompt::ask(const PromptMessage& message)
{
    QString text = message.text;
    // CRLF is turned into LF first and any lone CR after that, so "a\r\nb" gives "a\nb" and not
    // "a\n\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QMessageBox box(toIcon(message.icon), message.title, text, toButtons(message.buttons), m_parent);
    // Escape means Cancel wherever there is one: it must never be taken for a
    // No that throws work away. A plain Yes/No question has no work behind its
    // No, and Escape answers No there.
    if (box.button(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (message.buttons == PromptButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    const int result = box.exec();
    // A box closed without a chosen button returns Escape or 0. That reads as Ok for an Ok-only
    // box and as Cancel for every other button set.
    if (result == QMessageBox::Escape || result == 0)
        return message.buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    return toAnswer(result);
}

std::optional<QString> QtPrompt::askText(const QString& title, const QString& label, const QString& initial)
{
    bool ok = false;
    // ok stays false when the dialog is cancelled, which becomes nullopt. An accepted empty entry
    // still returns an empty string, so callers can tell the two apart.
    const QString text = QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace corvane::ui
