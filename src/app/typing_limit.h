// The length limit of an edit box. It binds what the user types or pastes,
// counted in code page 932 bytes as the program takes the text, but never
// a text the program puts into the box: that one is shown whole.
// (QLineEdit::setMaxLength cuts programmatic texts too, so it cannot be used.)
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace vardin {

class TypingLimit final : public QValidator {
    Q_OBJECT
public:
    TypingLimit(int maxBytes, QLineEdit* edit);

    int maxBytes() const { return maxBytes_; }
    State validate(QString& input, int& pos) const override;

    // Puts `text` into the box whatever its length.
    void PutText(const QString& text);

private:
    int maxBytes_;
    QLineEdit* edit_;
    // The length an edit may reach: the limit, or a longer text the program
    // put in until the user shortens it.
    mutable int allowed_;
};

// The limit of `edit`, or 0 when it has none.
int TypingLimitOf(const QLineEdit* edit);

// Puts `text` into `edit`, whole even when it is longer than the limit.
void PutText(QLineEdit* edit, const QString& text);

}  // namespace vardin
