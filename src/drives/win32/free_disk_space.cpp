/*
 * Builds the disk-space panel once, when it is created. PresentDrives samples every drive letter
 * from C to Z. LayOutDiskSpaceRows turns those samples into captions, positions and hints. The
 * constructor then makes one label and one progress bar per row, each owned and parented by the
 * panel. Nothing is refreshed afterwards.
 */
#include "drives/win32/free_disk_space.h"

#include <optional>

#include "base/win32/vorm_tpu.h"
#include "drives/disk_space_rows.h"
#include "drives/win32/drive_services.h"

namespace tessalo {

namespace {

// Each letter from C to Z yields one entry, present or not. The sizes stay as DriveSpace starts
// them when the drive is absent or its size query fails.
std::vector<DriveSpace> PresentDrives() {
  std::vector<DriveSpace> drives;
  for (int number = DriveNumber('C'); number <= DriveNumber('Z'); ++number) {
    DriveSpace drive;
    drive.letter = DriveLetterOf(number);
    drive.present = DiskPresent(number);
    if (drive.present) {
      std::optional<DriveSize> size = QueryDriveSize(number);
      if (size) {
        drive.totalBytes = size->totalBytes;
        drive.freeBytes = size->freeBytes;
      }
    }
    drives.push_back(drive);
  }
  return drives;
}

}  // namespace

TFreeDiskSpace::TFreeDiskSpace(TComponent* owner)
    : TScrollBox(owner), title_(new TLabel(this)), nextTop_(kFirstNextTop) {
  bounds_ = {0, 0, 300, 100};
  title_->SetParent(this);
  TFont bold = title_->Font();
  bold.style = fsBold;
  title_->SetFont(bold);
  title_->SetCaption("Free disk space:");
  title_->SetBounds(1, 2, title_->Width(), title_->Height());

  for (const DiskSpaceRow& layout :
       LayOutDiskSpaceRows(PresentDrives(), LocaleSeparators().decimal, nextTop_)) {
    Row row{new TLabel(this), new TProgressBar(this)};
    row.label->SetParent(this);
    row.label->SetCaption(layout.caption);
    row.label->SetBounds(layout.labelLeft, layout.labelTop, row.label->Width(),
                         row.label->Height());
    row.bar->SetParent(this);
    row.bar->SetBounds(layout.bar.left, layout.bar.top, layout.bar.width, layout.bar.height);
    // The right anchor stretches the bar with the panel's width, while the label keeps its place.
    row.bar->SetAnchors(akLeft | akTop | akRight);
    row.bar->SetRange(0, 100);
    row.bar->SetPosition(layout.position);
    row.bar->SetHint(layout.hint);
    row.bar->SetShowHint(true);
    rows_.push_back(row);
  }
}

}  // namespace tessalo
