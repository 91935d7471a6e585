#pragma once

#include "Models/EvaluatedLine.h"

#include "VeskKit/Localization/VeskLanguage.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The result of the line a text's caret is on, told to a screen reader
// without the keyboard leaving the text: at once when asked (the command's
// keys), and once the user pauses after a change that gave the line a result
// it has not told yet. The text's description says how to reach the results
// and this one.
class ZulCaretLineResult : public QObject
{
    Q_OBJECT

public:
    // The caret's line (0-based) and the record for a line, if it has one.
    using CaretLine = std::function<qint64()>;
    using LineRecord = std::function<std::optional<EvaluatedLine>(qint64 lineIndex)>;

    ZulCaretLineResult(QWidget *text, CaretLine caretLine, LineRecord record, QObject *parent = nullptr);

    void setLanguage(VeskLanguage language);

    // The evaluation changed: a new result for the caret's line is told
    // after the pause, while the text holds the keyboard.
    void resultsChanged();
    // Tells the caret line's result now, or that it has none.
    void speak();

    // What is said for a line: its result as the results column says it,
    // else that the line has none.
    static QString spoken(const std::optional<EvaluatedLine> &line, qint64 lineIndex, VeskLanguage language);
    // A text field's description: the keys of the results and of this.
    static QString description(VeskLanguage language);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshDescription();

    QPointer<QWidget> m_text;
    CaretLine m_caretLine;
    LineRecord m_record;
    VeskLanguage m_language = VeskLanguage::en;
    // The last result told; told again only once it changes.
    QString m_told;
};
