#pragma once
// The message-box seam: the core asks the user through this and never shows a
// widget itself. QtPrompt (ui) is the real one, ScriptedPrompt (tests) the fake.

#include <QString>
#include <optional>

namespace corvane {

enum class PromptIcon { None, Information, Question, Exclamation, Critical };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct PromptMessage {
    QString title;
    QString text;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
};

class Prompt {
public:
    virtual ~Prompt() = default;
    // Shows the message and returns the button the user chose.
    virtual PromptAnswer ask(const PromptMessage& message) = 0;
    // Asks for a line of text; nullopt when the user cancels.
    virtual std::optional<QString> askText(const QString& title, const QString& label,
                                           const QString& initial) = 0;

    void tell(const QString& title, const QString& text, PromptIcon icon = PromptIcon::None)
    {
        ask(PromptMessage{title, text, icon, PromptButtons::Ok});
    }
};

} // namespace corvane
