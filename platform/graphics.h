#pragma once
// The 640x480, 16-colour graphics screen the charts are drawn on.
#include <string_view>

#include "platform/framebuffer.h"

namespace talpore {

class ChartCursor;
class Console;

// Shows a finished chart and returns once the user has pressed Enter (or closed the
// window). Implementations: a window, a PNG file whose path is shown, a recorded PNG.
class ChartDisplay {
 public:
  virtual ~ChartDisplay() = default;
  virtual void ShowAndWait(const Framebuffer& chart, Console& console) = 0;
  // The same with a cursor over the chart; a display that shows none ignores it.
  virtual void ShowWithCursor(const Framebuffer& chart, Console& console, ChartCursor& cursor) {
    (void)cursor;
    ShowAndWait(chart, console);
  }
};

enum class GraphicsFont { Bitmap8x8, SmallStroked };
enum class TextDirection { Horizontal, Vertical };  // vertical reads upwards
enum class HorizontalJustify { Left, Centre };
enum class VerticalJustify { Top, Centre };

class Graphics {
 public:
  Graphics(ChartDisplay& display, Console& console);

  void OpenGraphics();   // black screen, default style
  void CloseGraphics();  // back to the text screen; the caller redraws it
  // Shows the chart and waits for Enter; call between OpenGraphics and CloseGraphics.
  void WaitForEnter();
  // The same, with a cursor the user can move over the chart meanwhile.
  void WaitForEnter(ChartCursor& cursor);

  void SetDrawColor(int colour);
  void SetLineThickness(int thickness);  // 1 or 3
  void SetSolidFill(int colour);
  void FillBar(int x1, int y1, int x2, int y2);  // corners included
  void DrawLine(int x1, int y1, int x2, int y2);
  // size 1 or 2 for the bitmap font, 0 for the stroked font at its natural size
  void SetTextStyle(GraphicsFont font, TextDirection direction, int size);
  void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
  void DrawText(int x, int y, std::string_view utf8);
  int TextWidth(std::string_view utf8) const;

  const Framebuffer& framebuffer() const { return frame_; }

 private:
  ChartDisplay& display_;
  Console& console_;
  Framebuffer frame_;
  int colour_ = 15;
  int thickness_ = 1;
  int fillColour_ = 15;
  GraphicsFont font_ = GraphicsFont::Bitmap8x8;
  TextDirection direction_ = TextDirection::Horizontal;
  int size_ = 1;
  HorizontalJustify hJustify_ = HorizontalJustify::Left;
  VerticalJustify vJustify_ = VerticalJustify::Top;
};

}  // namespace talpore
