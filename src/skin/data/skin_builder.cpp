/*
 * Turns the store's INI description into a TSkinModel in a fixed order: colours, then a
 * TElementReader seeded with ButtonText, then borders, caption buttons, button glyphs, title and
 * the generic elements. SetFrameCounts then overwrites most elements' frame counts with fixed
 * values. The combo images, the combo arrow and the tool bar background are derived last, from
 * elements already read. The helpers in the anonymous namespace each fill or adjust one part of
 * the model.
 */
#include "skin/data/skin_builder.h"

#include <algorithm>

#include "skin/data/built_in_images.h"
#include "skin/data/combo_images.h"
#include "skin/data/element_reader.h"
#include "skin/primitives/image_transforms.h"

namespace tessalo::skin {
namespace {

// Lets SetFrameCounts give a fixed count to an element that may be absent; a null element is
// skipped.
void SetFrame(TDataSkinObject* element, int32_t frame) {
  if (element != nullptr) {
    element->frame = frame;
  }
}

// Scroll thumbs take their state count from the section's FrameCount key, 3 when absent, and
// SetFrameCounts leaves them alone.
std::unique_ptr<TDataSkinObject> ScrollThumb(const TElementReader& reader,
                                             std::string_view section) {
  auto thumb = reader.Generic(section);
  if (thumb) {
    thumb->frame = reader.Integer(section, "FrameCount", 3);
  }
  return thumb;
}

// A section without an image falls back to the built-in strip with 3-pixel margins, stretched and
// drawn as one state, so both tracks are never null.
std::unique_ptr<TDataSkinObject> TrackOrBuiltIn(const TElementReader& reader,
                                                std::string_view section, TPixelImage builtIn) {
  auto track = reader.Generic(section);
  if (!track) {
    track = std::make_unique<TDataSkinObject>();
    track->name = std::string(section);
    track->bitmap = std::move(builtIn);
    track->margins = {3, 3, 3, 3};
    track->tile = 0;
    track->frame = 1;
  }
  return track;
}

// Check and radio glyphs are 13 pixels square in low strips, 16 otherwise.
int32_t GlyphFrames(int32_t given, const TPixelImage& strip) {
  // A count given in the INI is kept as is.
  if (given != 0) {
    return given;
  }
  // Example: a 52 x 13 strip gives 52 / 13 = 4 states; a 32 x 16 strip gives 2, which is raised to
  // the minimum of 4.
  int glyph = strip.Height() < 16 ? 13 : 16;
  return std::max(strip.Width() / glyph, 4);
}

void ReadGenericElements(const TElementReader& reader, TSkinModel& skin) {
  skin.progress = reader.Progress();
  skin.progressChunk = reader.Generic("Progress.Chunk");
  skin.menuBar = reader.MenuBar();
  skin.groupBoxEdge = reader.Generic("GroupBoxEdge");
  skin.groupBox = reader.GroupBox();
  skin.tabs = reader.GenericWithMask("Tabs", "Border");
  skin.statusBarEdges = reader.Generic("StatusBarEdges");
  skin.tabPane = reader.Generic("Tab.Pane");
  skin.toolBars = reader.Generic("ToolBars");
  skin.comboButton = reader.GenericWithMask("ComboButton", "****");
  skin.sunkEdge = reader.Generic("SunkEdge");
  // Whatever mask the section named is replaced by the combo button's bitmap mirrored left to
  // right, whenever that bitmap exists.
  if (skin.comboButton && !skin.comboButton->bitmap.IsEmpty()) {
    skin.comboButton->mask = MirrorH(skin.comboButton->bitmap);
  }
  skin.extraImages = reader.Generic("ExtraImages");
  skin.headerbar = reader.Generic("Headerbar");
  skin.menuItem = reader.Generic("MenuItem");
  skin.menuBackground = reader.Generic("MenuBackground");
  skin.scrollArrows = reader.Generic("Scrollbar");
  skin.horzScroll = reader.Generic("HorzScroll");
  skin.vertScroll = reader.Generic("VertScroll");
  skin.horzScrollThumb = ScrollThumb(reader, "HorzScrollThumb");
  skin.vertScrollThumb = ScrollThumb(reader, "VertScrollThumb");
  skin.thumbHorz = reader.Generic("Trackbar.ThumbHorz");
  skin.thumbVert = reader.Generic("Trackbar.ThumbVert");
  skin.thumbLeft = reader.Generic("Trackbar.ThumbLeft");
  skin.thumbRight = reader.Generic("Trackbar.ThumbRight");
  skin.thumbUp = reader.Generic("Trackbar.ThumbUp");
  skin.thumbDown = reader.Generic("Trackbar.ThumbDown");
  skin.upDownHorz = reader.GenericWithMask("UpDown.Horz", "GlyphImage");
  skin.upDownVert = reader.GenericWithMask("UpDown.Vert", "GlyphImage");
  skin.track = TrackOrBuiltIn(reader, "Track", BuiltInTrack());
  skin.trackVert = TrackOrBuiltIn(reader, "TRACKVERT", BuiltInTrackVert());
}

// Fixed state counts replace any Frame value the INI gave; only the header bar keeps a non-zero
// INI value.
void SetFrameCounts(TSkinModel& skin) {
  skin.title->frame = 2;
  skin.buttons->frame = 5;
  if (skin.progress) {
    // A progress element with a non-zero Style has one state, otherwise two.
    skin.progress->frame = skin.progress->style != 0 ? 1 : 2;
  }
  SetFrame(skin.menuBar.get(), 2);
  SetFrame(skin.groupBoxEdge.get(), 2);
  SetFrame(skin.groupBox.get(), 1);
  SetFrame(skin.tabs.get(), 5);
  SetFrame(skin.statusBarEdges.get(), 3);
  SetFrame(skin.tabPane.get(), 1);
  if (skin.tabPane) {
    TMargins& m = skin.tabPane->margins;
    // Each tab pane margin is capped at 4, e.g. {6, 2, 8, 4} becomes {4, 2, 4, 4}.
    m = {std::min(m.left, 4), std::min(m.top, 4), std::min(m.right, 4), std::min(m.bottom, 4)};
  }
  SetFrame(skin.toolBars.get(), 5);
  SetFrame(skin.comboButton.get(), 4);
  SetFrame(skin.sunkEdge.get(), 4);
  SetFrame(skin.extraImages.get(), 5);
  // Here an INI count is honoured, and 5 applies only when it is 0.
  if (skin.headerbar && skin.headerbar->frame == 0) {
    skin.headerbar->frame = 5;
  }
  SetFrame(skin.menuItem.get(), 5);
  SetFrame(skin.menuBackground.get(), 1);
  SetFrame(skin.scrollArrows.get(), 23);
  SetFrame(skin.horzScroll.get(), 4);
  SetFrame(skin.vertScroll.get(), 4);
  for (auto* thumb : {skin.thumbHorz.get(), skin.thumbVert.get(), skin.thumbLeft.get(),
                      skin.thumbRight.get(), skin.thumbUp.get(), skin.thumbDown.get()}) {
    SetFrame(thumb, 5);
  }
  SetFrame(skin.upDownHorz.get(), 8);
  SetFrame(skin.upDownVert.get(), 8);
  // Glyph counts are derived after the buttons' own count is fixed to 5, and only where the INI
  // left them at 0.
  skin.buttons->radioButtonFrame =
      GlyphFrames(skin.buttons->radioButtonFrame, skin.buttons->radioButton);
  skin.buttons->checkButtonFrame =
      GlyphFrames(skin.buttons->checkButtonFrame, skin.buttons->checkButton);
}

// A pixel a third into the active caption bar; the button face without one.
uint32_t TitleSampleColour(const TSkinModel& skin) {
  const TDataSkinBorder* top = skin.borderTop.get();
  // A count below 1 would make the state-height division below divide by zero, so such a border
  // falls back to the button face.
  if (top == nullptr || top->bitmap.IsEmpty() || top->frame < 1) {
    return skin.colours[kButtonFace];
  }
  int x = top->bitmap.Width() / 3;
  // Height / frame is one state's height. Example: a 90 x 60 bitmap with 2 frames is sampled at
  // (30, 10).
  int y = top->bitmap.Height() / top->frame / 3;
  return top->bitmap.Pixel(x, y);
}

}  // namespace

TSkinModel BuildSkin(const TSkinReader& store, const TQuickIni& ini,
                     const TSkinEnvironment& environment) {
  TSkinModel skin;
  std::vector<std::string> sections;
  // Section names are read once and shared by the colour list and caption-button readers.
  ini.ReadSections(&sections);
  skin.skinName = ini.ReadString("TitlebarSkin", "SkinName", "");

  // The colours come first: every element's text colours default to ButtonText.
  skin.colours = ReadColourTable(ini);
  skin.colourList = ReadColourList(ini, sections);
  skin.customColours = ReadCustomColours(ini);
  TElementReader reader(store, ini, skin.colours[kButtonText]);

  skin.borderLeft = reader.Border("Left");
  skin.borderRight = reader.Border("Right");
  skin.borderTop = reader.Border("Top");
  skin.borderBottom = reader.Border("Bottom");
  skin.sysButtons = ReadCaptionButtons(reader, sections);
  skin.buttons = reader.Buttons();
  skin.title = reader.Title();
  ReadGenericElements(reader, skin);
  // Must follow all the reads: it overwrites the counts they set and derives glyph counts from the
  // loaded strips.
  SetFrameCounts(skin);

  // The button face may name a system colour, so it is resolved before being used for the derived
  // images.
  uint32_t buttonFace = environment.resolveColour(skin.colours[kButtonFace]);
  if (skin.sunkEdge && skin.comboButton) {
    // Needs both the sunk edge and the combo button; the extra images may be null. Example: a
    // 17-pixel arrow passes 19.
    CombineComboImages(*skin.sunkEdge, *skin.comboButton, skin.extraImages.get(),
                       environment.scrollArrowWidth + 2);
  }
  // Called even when either element is missing, after CombineComboImages has been given the same
  // two elements.
  skin.comboArrow = BuildComboArrow(skin.sunkEdge.get(), skin.comboButton.get(), buttonFace);

  // The sample is taken before the tool bar tint that derives from it, so that the tint
  // belongs to this skin rather than the one loaded before.
  skin.titleSampleColour = TitleSampleColour(skin);
  skin.toolbarBack =
      BuildToolbarBack(buttonFace, environment.resolveColour(skin.titleSampleColour));
  return skin;
}

}  // namespace tessalo::skin
