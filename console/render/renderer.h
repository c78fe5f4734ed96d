#pragma once
// What to write to a terminal so that it shows a Screen, in as few bytes as
// the terminal's moves allow: players on slow links feel every byte. Pure:
// the bytes depend only on the frames drawn before and on what the terminal
// is said to have, so tests feed them to a terminal emulator and look at its
// cells.
//
// The screen takes the top-left 25x80 cells of the window. Glyphs go out as
// the terminal's capabilities say (UTF-8, or its own character set and its
// line-drawing set), never as a control character, so whatever bytes the
// game put in a cell (a name read from a ranking file, say) can never reach
// the terminal as a command.

#include <memory>
#include <string>

#include "console/model/screen.h"
#include "console/render/capabilities.h"

namespace poker::render {

// What the renderer says to the terminal, worked out once from its
// capabilities: the colours' parameters, which glyphs go out as a blank.
struct SgrCodes;

// Draws frame after frame on one terminal, each from what the last one left
// there. The terminal is in the modes the terminal code sets: no wrap at the
// last column, and no output processing, so a line feed only goes down.
class Renderer {
  public:
    // For a window whose size is not known yet.
    explicit Renderer(Capabilities terminal = {});

    // The bytes that bring the terminal to showing `next`, by the cheapest
    // of the ways its moves allow, chosen for this frame. After forget() the
    // whole window is drawn, the part of a larger window outside the screen
    // blank in the terminal's own colours.
    //
    // A blank cell shows nothing of its foreground colour, so no bytes are
    // spent on that; the cell under a visible cursor, which terminals draw
    // in the cell's own colours, is the exception.
    std::string frame(const model::Screen& next);

    // The next frame assumes nothing of the terminal (its cells, pen, cursor):
    // at the start, on the way back from a suspension, or whenever something
    // else may have written to it.
    void forget() { known_ = false; }
    // The bytes that show `next` as a run's last frame, with room under it
    // for `lines` lines written once the terminal is handed back and for the
    // line the cursor is left on after them, where the shell goes on: so
    // that a terminal without an alternate screen to go back from keeps the
    // frame whole above them, nothing scrolled away. The cursor goes to
    // column 1 of the row under the last one showing a glyph, and the window
    // is blank from there down in the terminal's own colours. Where the
    // window has not the room, the frame leaves out rows the player can do
    // without (model::fold), the topmost first, if that makes it, and else
    // the whole window is cleared, the cursor at its top.
    // The next frame assumes nothing.
    std::string lastFrame(const model::Screen& next, int lines);
    // The last frame where nothing of the screen can be shown: the window
    // cleared in the terminal's own colours, the cursor at its top.
    static constexpr const char* kClearedLastFrame = "\x1b[0m\x1b[H\x1b[2J";
    // The window's size (0 when the terminal does not tell); the next frame
    // draws everything. In a window of 24 rows the frames are folded screens
    // (console/model/fold.h), of which only the first 24 rows are drawn. Erasing to
    // the end of a line stays inside the screen only in a window exactly 80
    // columns wide, and erasing the rest of the display only in one exactly
    // as high as the rows drawn; elsewhere the part outside must keep the
    // terminal's own colours.
    void setWindow(int rows, int columns);

  private:
    Capabilities terminal_;
    std::shared_ptr<const SgrCodes> codes_;  // shared by copies
    int windowRows_ = 0, windowColumns_ = 0;
    int rows_ = model::kRows;  // the screen's rows that the window shows
    bool known_ = false;
    // What the terminal shows, when known_: the cells as written (a blank
    // may carry another foreground than the game gave it), the cursor where
    // the writes left it (column 81 just after writing the last column) and
    // whether it is shown, and the pen.
    model::Screen shown_;
    model::Attribute pen_;
    model::Screen last_;  // the frame asked for last, which shown_ looks like
};

// The whole window of `rows` x `columns` cleared, with the request to make it
// at least 80x24 centred in it, showing the current size.
std::string renderTooSmall(int rows, int columns);

// How the screen goes into a window of that size: whole from 80x25 on,
// folded to 24 rows at exactly 24, not at all in less. A size of 0 means the
// terminal does not know it, and then we draw as if it fits.
enum class WindowFit { whole, folded, tooSmall };
WindowFit windowFit(int rows, int columns);

}  // namespace poker::render
