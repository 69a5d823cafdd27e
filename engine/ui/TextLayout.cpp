/*
 * Breaks a string into lines and places each in a box whose y axis points up from the bottom.
 * Build() settles the font size first, by search when `bestFit` is set, because line breaks, line
 * height and alignment all depend on it. The search breaks the text anew for each size it tries.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/Font.h"

namespace engine {

namespace {

// Column 0 left, 1 centre, 2 right; row 0 upper, 1 middle, 2 lower.
int ColumnOf(TextAnchor a) {
  // The anchor's value counts along rows of three: 5 is column 2, row 1.
  return static_cast<int>(a) % 3;
}
int RowOf(TextAnchor a) {
  return static_cast<int>(a) / 3;
}

// Lines of `text` at `size`: explicit breaks always, and breaks at spaces when wrapping.
std::vector<std::string> BreakLines(const Font& font, std::string_view text, float size, bool wrap,
                                    float width) {
  std::vector<std::string> lines;
  float space = font.Advance(' ', size);
  size_t start = 0;
  // `<=` gives an empty last paragraph its line: an empty text makes one line, and a text ending
  // in a break gets an empty line after it.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (!wrap) {
      lines.emplace_back(paragraph);
    } else {
      std::string line;
      float lineWidth = 0;
      // An empty `line` cannot stand in for this flag: a leading space yields an empty first word,
      // which must count for the space to be kept.
      bool lineStarted = false;
      size_t w = 0;
      while (w <= paragraph.size()) {
        size_t wEnd = paragraph.find(' ', w);
        if (wEnd == std::string_view::npos) wEnd = paragraph.size();
        std::string_view word = paragraph.substr(w, wEnd - w);
        float wordWidth = font.Measure(word, size);
        // The first word is taken whatever its width, so one wider than the box stays whole and
        // overflows.
        if (!lineStarted) {
          line = word;
          lineWidth = wordWidth;
          lineStarted = true;
        } else if (lineWidth + space + wordWidth <= width) {
          line.append(" ").append(word);
          lineWidth += space + wordWidth;
        } else {
          // The space at which the line breaks is dropped from both lines.
          lines.push_back(std::move(line));
          line = word;
          lineWidth = wordWidth;
        }
        w = wEnd + 1;
      }
      lines.push_back(std::move(line));
    }
    start = end + 1;
  }
  return lines;
}

bool Fits(const Font& font, const std::vector<std::string>& lines, float size, float lineSpacing,
          Vec2 box) {
  if (lines.size() * font.LineHeight(size) * lineSpacing > box.y) return false;
  for (const std::string& l : lines) {
    // Needed even with wrapping, since a single long word can still be too wide.
    if (font.Measure(l, size) > box.x) return false;
  }
  return true;
}

// The largest whole size in [minSize, maxSize] at which the text fits, else minSize.
int BestFitSize(const Font& font, std::string_view text, const TextStyle& style, Vec2 box) {
  // Limits given in reverse collapse to the smaller one: a minimum of 40 and a maximum of 10
  // search only size 10. Sizes below 1 are not tried.
  int lo = std::max(1, std::min(style.minSize, style.maxSize));
  int hi = std::max(lo, style.maxSize);
  int best = lo;
  // Halving the range relies on smaller sizes fitting whenever a larger one does. From 10 to 40 it
  // tries 25, then 33 if that fits or 17 if not.
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    auto lines = BreakLines(font, text, static_cast<float>(mid), style.wrap, box.x);
    if (Fits(font, lines, static_cast<float>(mid), style.lineSpacing, box)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

}  // namespace

TextLayout TextLayout::Build(const Font& font, std::string_view text, const TextStyle& style,
                             Vec2 size) {
  TextLayout layout;
  int fontSize = style.bestFit ? BestFitSize(font, text, style, size) : std::max(1, style.fontSize);
  layout.fontSize = static_cast<float>(fontSize);
  layout.lineHeight = font.LineHeight(layout.fontSize) * style.lineSpacing;
  auto lines = BreakLines(font, text, layout.fontSize, style.wrap, size.x);

  float blockHeight = layout.lineHeight * static_cast<float>(lines.size());
  int row = RowOf(style.alignment), column = ColumnOf(style.alignment);
  // For a box 100 high and a block of 40, the top is at 100, 70 or 40 for upper, middle and lower.
  // A block taller than the box spills out below, on both sides or above, respectively.
  float top = row == 0 ? size.y : row == 1 ? (size.y + blockHeight) * 0.5f : blockHeight;
  float ascent = font.Ascent(layout.fontSize);
  for (size_t i = 0; i < lines.size(); ++i) {
    TextLine line;
    line.width = font.Measure(lines[i], layout.fontSize);
    float x = column == 0 ? 0 : column == 1 ? (size.x - line.width) * 0.5f : size.x - line.width;
    // The origin sits on the baseline, one ascent below the line's top, and each further line goes
    // one line height down.
    line.origin = {x, top - ascent - layout.lineHeight * static_cast<float>(i)};
    line.text = std::move(lines[i]);
    layout.lines.push_back(std::move(line));
  }
  return layout;
}

}  // namespace engine
