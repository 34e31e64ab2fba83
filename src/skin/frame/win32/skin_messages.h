/*
 * Window message numbers that the skin engine's windows exchange, and two LPARAM values;
 * kApplyFromManager marks a kMsgApplySkin sent by the manager.
 */
#pragma once
// The engine's private window messages.

#include <windows.h>

namespace tessalo::skin {

inline constexpr UINT kMsgRepaintFrame = 0x3502;
inline constexpr UINT kMsgApplySkin = 0x3503;
inline constexpr UINT kMsgSkinPainting = 0x3506;
inline constexpr UINT kMsgIsSkinned = 0x3523;
inline constexpr UINT kMsgSkinApplied = 0xBC4E;
inline constexpr LPARAM kSkinMagic = 16802;
inline constexpr LPARAM kApplyFromManager = 1000;

}  // namespace tessalo::skin
