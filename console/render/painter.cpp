/*
 * Brings a terminal row to its wanted look in few bytes, by pricing the possible escape sequences
 * against plain writing before anything is sent. paintRow cuts the row into runs of like cells,
 * brings the cursor to each and then writes, repeats or erases it. The prices come from
 * countedSize and from the length of the strings bestMove builds, so countedSize must stay in step
 * with appendCounted. What is sent is also recorded in the painter's picture of the terminal,
 * which the search for the next cell to write reads.
 */
#include "console/render/painter.h"

namespace poker::render {

namespace {

// The length of what appendCounted writes for `count`.
std::size_t countedSize(int count) {
    // CSI and the final byte make three, and each digit adds one; the last case is right up to
    // 999.
    return count == 1 ? 3 : count < 10 ? 4 : count < 100 ? 5 : 6;
}

}  // namespace

void appendNumber(std::string& out, int n) {
    char digits[12];
    int count = 0;
    // Digits come out lowest first, hence the reversed copy below. Testing after the division lets
    // 0 still give one digit.
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) out += digits[--count];
}

void appendCounted(std::string& out, int count, char final) {
    out += "\x1b[";
    if (count != 1) appendNumber(out, count);
    out += final;
}

std::string bestMove(std::optional<Position> from, int row, int column) {
    std::string best = "\x1b[";
    // Both parameters default to 1, so (1, 1) goes out without numbers and (7, 1) with the 7
    // alone.
    if (row != 1 || column != 1) {
        appendNumber(best, row);
        if (column != 1) {
            best += ';';
            appendNumber(best, column);
        }
    }
    best += 'H';
    if (!from) return best;

    std::string other;
    const int down = row - from->row;
    if (down > 0 && down <= 3)
        other.append(static_cast<std::size_t>(down), '\n');
    else if (down > 0)
        appendCounted(other, down, 'B');
    else if (down < 0)
        appendCounted(other, -down, 'A');

    int at = from->column;
    if (at == kPastEnd || (column == 1 && at != 1)) {
        other += '\r';
        at = 1;
    }
    if (column > at) {
        appendCounted(other, column - at, 'C');
    } else if (column < at) {
        // Backspaces are one byte each; the carriage return and a step right
        // may be shorter still.
        std::string back;
        if (at - column <= 3)
            back.append(static_cast<std::size_t>(at - column), '\b');
        else
            appendCounted(back, at - column, 'D');
        // Column 1 was dealt with above, so the count here is at least 1. From column 12 to 2,
        // going back 10 takes five bytes, the return and one step right only four.
        std::string fromStart = "\r";
        appendCounted(fromStart, column - 1, 'C');
        other += back.size() <= fromStart.size() ? back : fromStart;
    }
    // A tie goes to the absolute move. When the cursor is already there, the result is empty,
    // which paintRow counts as no cost.
    return other.size() < best.size() ? other : best;
}

void Painter::paintRow(const model::Screen& next, int row) {
    if (!rowNeeds(next, row)) return;
    const TerminalMoves& moves = terminal_->moves;
    int column = 1;
    for (;;) {
        while (column <= model::kColumns && !needs(next, row, column)) ++column;
        if (column > model::kColumns) return;

        // The run of cells from here that are written alike: one glyph in one
        // pen, or blanks of one background and blinking.
        const model::Cell first = next.at(row, column);
        const bool exactFirst = exactAt(next, row, column);
        const bool blanks = isBlank(first.glyph) && !exactFirst;
        int end = column;
        while (end < model::kColumns) {
            const model::Cell& cell = next.at(row, end + 1);
            const bool alike = blanks ? isBlank(cell.glyph) && !exactAt(next, row, end + 1) &&
                                            sameBlank(cell.attribute, first.attribute)
                                      : cell == first;
            if (!alike) break;
            ++end;
        }
        // Taken before the trimming below, so that blanks at the edge which already look right do
        // not rule out erasing the whole rest of the line.
        const bool toEdge = end == model::kColumns;
        while (!needs(next, row, end)) --end;
        const int count = end - column + 1;
        int later = end + 1;
        while (later <= model::kColumns && !needs(next, row, later)) ++later;

        // What a blank run's pen may as well take on: the foreground of the
        // next cell to be written, when it has the run's background and
        // blinking.
        model::Attribute hint = first.attribute;
        if (blanks) {
            hint = penSet() ? pen_ : first.attribute;
            if (later <= model::kColumns &&
                sameBlank(next.at(row, later).attribute, first.attribute))
                hint = next.at(row, later).attribute;
        }

        reach(next, row, column);

        enum class Way { cells, repeat, eraseCharacters, eraseLine } way = Way::cells;
        const std::size_t bytes = glyphBytes(first.glyph);
        // The pen change is not counted, being the same for each way.
        std::size_t cost = bytes * static_cast<std::size_t>(count);
        // A one-byte glyph six times costs 1 + 4 = 5 bytes this way and wins; five times is a tie
        // and stays with cells.
        if (moves.repeat && count >= 2 && bytes + countedSize(count - 1) < cost) {
            way = Way::repeat;
            cost = bytes + countedSize(count - 1);
        }
        // What is erased does not blink.
        if (blanks && !first.attribute.blink() && moves.backgroundErase) {
            // Erasing leaves the cursor where it is, short of the next cell.
            std::size_t onward = 0;
            // Ten blanks from column 10 with the next cell due at 20: writing them ends there, but
            // erasing leaves a five-byte move, so 5 + 5 does not beat 10.
            if (later <= model::kColumns) {
                const Position after{row, end == model::kColumns ? kPastEnd : end + 1};
                const std::size_t fromHere = bestMove(Position{row, column}, row, later).size();
                const std::size_t fromAfter = bestMove(after, row, later).size();
                onward = fromHere > fromAfter ? fromHere - fromAfter : 0;
            }
            if (moves.eraseCharacters && countedSize(count) + onward < cost) {
                way = Way::eraseCharacters;
                cost = countedSize(count) + onward;
            }
            if (moves.eraseLine && toEdge && lineWide_ && 3 + onward < cost) way = Way::eraseLine;
        }

        switch (way) {
            case Way::cells:
                for (int c = column; c <= end; ++c)
                    put(next.at(row, c), exactAt(next, row, c), hint);
                break;
            case Way::repeat:
                put(first, exactFirst, hint);
                repeat(count - 1);
                break;
            case Way::eraseCharacters:
                // The pen comes first, because erased cells take its background, both on the
                // terminal and in erased().
                setPen(first.attribute, false, hint);
                appendCounted(out, count, 'X');
                for (int c = column; c <= end; ++c) erased(row, c);
                break;
            case Way::eraseLine:
                setPen(first.attribute, false, hint);
                out += "\x1b[K";
                // Runs to the edge, not to end, since the sequence also clears the trimmed cells.
                for (int c = column; c <= model::kColumns; ++c) erased(row, c);
                break;
        }
        column = end + 1;
    }
}

}  // namespace poker::render
