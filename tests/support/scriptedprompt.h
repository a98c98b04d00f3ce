#pragma once
// A Prompt whose answers are queued in advance; every message is kept so a test
// can assert it word for word. With no answer queued it answers the first
// button (OK, Yes, Retry or Abort) and records that it had to.

#include "seams/prompt.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace corvane::test {

class ScriptedPrompt : public Prompt {
public:
    void queue(PromptAnswer answer) { m_answers.push_back(answer); }
    // A text answer; nullopt answers Cancel.
    void queueText(const std::optional<QString>& text) { m_texts.push_back({text.has_value(), text.value_or(QString())}); }

    PromptAnswer ask(const PromptMessage& message) override;
    std::optional<QString> askText(const QString& title, const QString& label, const QString& initial) override;

    // Called as each message is shown, to look at the program meanwhile.
    std::function<void(const PromptMessage&)> onAsk;

    std::vector<PromptMessage> messages;
    QStringList textQuestions;
    int unscriptedAnswers = 0;

    const PromptMessage& last() const { return messages.back(); }
    void clear() { messages.clear(); textQuestions.clear(); }

private:
    std::deque<PromptAnswer> m_answers;
    std::deque<std::pair<bool, QString>> m_texts; // (answered, text)
};

} // namespace corvane::test
