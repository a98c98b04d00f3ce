/*
 * Answers prompts from the queues filled by queue and queueText. Each message or text question is
 * recorded first, so a test sees it even when its answer was scripted.
 */
#include "support/scriptedprompt.h"

namespace corvane::test {

PromptAnswer ScriptedPrompt::ask(const PromptMessage& message)
{
    messages.push_back(message);
    if (onAsk)
        onAsk(message);
    if (!m_answers.empty()) {
        const PromptAnswer answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    // With nothing queued, the answer falls back by button set: Yes for YesNo and YesNoCancel,
    // Retry, Abort, and Ok for Ok and OkCancel.
    ++unscriptedAnswers;
    switch (message.buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel: return PromptAnswer::Yes;
    case PromptButtons::RetryCancel: return PromptAnswer::Retry;
    case PromptButtons::AbortRetryIgnore: return PromptAnswer::Abort;
    case PromptButtons::Ok:
    case PromptButtons::OkCancel: break;
    }
    return PromptAnswer::Ok;
}

std::optional<QString> ScriptedPrompt::askText(const QString& title, const QString& label, const QString& initial)
{
    textQuestions << title + QStringLiteral(": ") + label;
    // With no text queued, the initial text comes back as if it were accepted unchanged.
    if (m_texts.empty())
        return initial;
    const auto [answered, text] = m_texts.front();
    m_texts.pop_front();
    if (!answered)
        return std::nullopt;
    return text;
}

} // namespace corvane::test
