#pragma once

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextLayout>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// The layout of a note too large for the text document's own, in rows of a
// fixed height. Two forms:
//
// - Unwrapped, for a note of very many lines: every paragraph is one row,
//   so where a line stands follows from its number alone. Only the
//   paragraphs drawn, hit or asked for are laid out, each the first time it
//   is needed after it changed; nothing ever walks the whole document. A
//   line wider than the view runs on to the right, where the view scrolls.
//
// - Wrapped at the view's width, for a note with a very long line: a
//   paragraph takes as many rows as its text needs, as in the document's own
//   layout. A long paragraph is shaped in pieces of whole rows, and only the
//   pieces drawn, hit or asked for are laid out: the text between them is
//   taken to have rows at the rate the pieces laid out have them, so a line
//   of megabytes opens, scrolls and takes keys as quickly as a short one. A
//   piece asked for next to one laid out goes on from where that one ended;
//   one far from every piece begins at a place where a row would begin in a
//   text that fills its rows evenly, and when the rows laid out from above
//   come to begin where one of its pieces begins, it holds as it is. A key
//   lays out again only the piece it changed and the next ones, until rows
//   begin where a piece began before. A piece is shaped with the text around
//   it and marks standing for what lies further off (the last strong
//   character and script before it, the first character after it that
//   neutral ones take their direction from), so its rows break, order and
//   join as inside the whole paragraph.
class EditorRowLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    // Characters shaped together in one piece of a long paragraph.
    static constexpr int defaultPieceLength = 1024;

    // `pieceLength` is how much of a paragraph is shaped at once; a
    // paragraph no longer than twice that is shaped whole.
    EditorRowLayout(QTextDocument *document, qreal rowHeight, qreal horizontalInset, qreal verticalInset,
                    bool wraps = false, int pieceLength = defaultPieceLength);
    ~EditorRowLayout() override;

    bool wraps() const { return m_wraps; }
    qreal rowHeight() const { return m_rowHeight; }
    void setRowHeight(qreal height);
    // The top of the first row of paragraph `number`.
    qreal rowTop(int number) const;

    // The caret before the character at a document position, one unit wide,
    // in document coordinates.
    QRectF caretRect(int position) const;
    // The visual row holding a document position.
    struct Row
    {
        int start = 0; // document position of its first character
        int length = 0; // characters in it, trailing spaces included
        bool lastOfParagraph = true;
    };
    Row rowAt(int position) const;

    // Wrapped: how tall the view is, so that a place it scrolls to is laid
    // out with the rows it will show around it.
    void setSeenHeight(qreal height) { m_seenHeight = height; }

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Piece;
    struct Paragraph;
    struct Block;
    class Deciders;

    // Unwrapped: lays the paragraph out when it is not, and puts it in its row.
    void ensureLaidOut(const QTextBlock &block) const;
    void announceSize();
    void drawSeenPart(QPainter *painter, const QTextBlock &block, const QList<QTextLayout::FormatRange> &selections,
                      const QRectF &clip) const;

    // Wrapped.
    qreal wrapWidth() const;
    QTextOption rowOption(Qt::LayoutDirection direction) const;
    void layOutAll();
    // Lays out one paragraph anew, whole or (its first piece) in pieces.
    void layOutBlock(const QTextBlock &block, Block &info) const;
    int layOutWhole(const QTextBlock &block) const;
    // What the text before a place leaves the text after it: the class of
    // its last strong character (or -1) and its last character with a
    // script of its own (or 0).
    using Context = std::pair<int, char32_t>;
    // Lays out pieces from `start`, where a row begins after text that
    // leaves `before`, until `enough` (given the end laid out to and the
    // pieces laid) says so, the paragraph ends, or the rows come to begin
    // where a piece laid out before begins, which then holds as it is.
    void layFrom(Paragraph &paragraph, int start, Context before,
                 const std::function<bool(int end, int pieces)> &enough) const;
    // The paragraph's text changed at `at`: `removed` characters gave way to
    // `added`; the pieces around it are laid out again.
    void editParagraph(const QTextBlock &block, Paragraph &paragraph, int at, int removed, int added) const;
    // Paragraph `number`, laid out where `offset` lies (unless -1) and over
    // its rows `firstRow` to `lastRow` (unless -1).
    const Paragraph &covered(int number, int offset, int firstRow = -1, int lastRow = -1) const;
    void coverOffset(Paragraph &paragraph, int offset) const;
    // Lays out the last rows of the paragraphs above paragraph `number`, as
    // many as are seen.
    void coverAbove(int number) const;
    // Where a piece laid out on its own, for `offset` in the text not laid
    // out from `gapStart` on, begins.
    int islandStart(const Paragraph &paragraph, int gapStart, int offset) const;
    // What the text before `start` leaves a piece beginning there.
    Context contextAt(const Paragraph &paragraph, int start) const;
    // Counts the paragraph's rows again after its pieces changed.
    void recount(Paragraph &paragraph) const;
    // Takes the paragraph's rows into those of the document.
    void settle(int number) const;
    void announceMovedRows();
    // Lays out the rows from `start`, given what the text before leaves
    // (as `before` holds it), up to where a piece ends: the first row at a
    // piece's length, or one `resyncAt` takes, or the paragraph's end.
    Piece layPiece(Paragraph &paragraph, int start, const Piece &before, Deciders &deciders,
                   const std::function<bool(int)> &resyncAt, int *end) const;
    // Shapes a piece's text with what stands around it; sets where its rows
    // are in the layout.
    std::unique_ptr<QTextLayout> shapePiece(const Paragraph &paragraph, const Piece &piece,
                                            bool separated = false) const;
    // The piece's layout, shaped again if it was let go.
    QTextLayout &pieceLayout(const Paragraph &paragraph, int index) const;
    // Lets go of the shapes of the pieces seen longest ago, beyond a few.
    void letGo(const Paragraph &paragraph) const;
    void recountFrom(int number) const;
    // Which paragraph and row of it a row of the document is.
    std::pair<int, int> paragraphOfRow(int row) const;
    int pieceOf(const Paragraph &paragraph, int offset) const;
    void drawParagraph(QPainter *painter, const QTextBlock &block, const Paragraph &paragraph,
                       const QList<QTextLayout::FormatRange> &selections, const QRectF &clip) const;
    qsizetype totalRows() const;

    qreal m_rowHeight;
    qreal m_horizontalInset;
    qreal m_verticalInset;
    bool m_wraps;
    int m_pieceLength;
    // The widest paragraph laid out so far (unwrapped).
    mutable qreal m_widest = 0;
    std::optional<QSizeF> m_announcedSize;

    // One entry per paragraph (wrapped); laid out further where asked.
    mutable std::vector<Block> m_blocks;
    // Rows above each paragraph, and the total at the end.
    mutable std::vector<int> m_rowsBefore;
    qreal m_seenHeight = 0;
    mutable bool m_rowsMoved = false;
    bool m_drawing = false;
    // Unwrapped: the paragraphs' layouts made before this count was last
    // raised (a new font or row height) are made again when next needed.
    int m_stamp = 0;
    // What the rows were laid out for: a change of any of it lays them out anew.
    struct Basis
    {
        qreal width = -1;
        QFont font;
        QTextOption::WrapMode wrapMode = QTextOption::NoWrap;
        qreal tabStop = 0;
        bool operator==(const Basis &other) const = default;
    };
    Basis m_basis;
    mutable quint64 m_clock = 0;
};
