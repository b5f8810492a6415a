/*
 * Fills the bar first and then draws its four sides, because the fill includes the edge pixels.
 */
#include "platform/framed_bar.h"

namespace talpore {

void DrawFramedBar(Graphics& g, int left, int top, int right, int bottom) {
  g.FillBar(left, top, right, bottom);
  g.DrawLine(left, top, right, top);
  g.DrawLine(right, top, right, bottom);
  g.DrawLine(right, bottom, left, bottom);
  g.DrawLine(left, bottom, left, top);
}

}  // namespace talpore
