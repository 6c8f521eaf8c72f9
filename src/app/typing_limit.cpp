/*
 * Refuses an edit that would take the box's text past allowed_, a count that starts at the limit,
 * rises for a longer text from the program and falls back as the user shortens that text.
 */
#include "app/typing_limit.h"

#include <algorithm>

#include "text/codepage.h"

namespace vardin {

namespace {

int SjisLength(const QString& text) {
    return static_cast<int>(Utf8ToSjisLossy(text.toStdString()).size());
}

}  // namespace

TypingLimit::TypingLimit(int maxBytes, QLineEdit* edit)
    : QValidator(edit), maxBytes_(maxBytes), edit_(edit), allowed_(maxBytes) {
    edit->setValidator(this);
}

QValidator::State TypingLimit::validate(QString& input, int& /*pos*/) const {
    const int length = SjisLength(input);
    if (length > allowed_) {
        return Invalid;
    }
    // With a limit of 10 and a program text of 14 bytes, cutting it to 12 leaves 12 allowed.
    allowed_ = std::max(maxBytes_, length);
    return Acceptable;
}

void TypingLimit::PutText(const QString& text) {
    // Raised before setText, so that validate accepts the new text.
    allowed_ = std::max(maxBytes_, SjisLength(text));
    edit_->setText(text);
}

int TypingLimitOf(const QLineEdit* edit) {
    const auto* limit = qobject_cast<const TypingLimit*>(edit->validator());
    return limit != nullptr ? limit->maxBytes() : 0;
}

void PutText(QLineEdit* edit, const QString& text) {
    if (auto* limit = qobject_cast<TypingLimit*>(const_cast<QValidator*>(edit->validator()))) {
        limit->PutText(text);
    } else {
        edit->setText(text);
    }
}

}  // namespace vardin
