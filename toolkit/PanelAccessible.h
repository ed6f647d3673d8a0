#pragma once

// How assistive technology sees the class library's windows and panels (ContainerAccessible): a
// panel is a plain panel (role Pane) that groups the controls in it. Qt gives a frame the role of
// a window's frame, which screen readers take for a window of its own, never active, and so drop
// what happens to the controls inside it. In both, a list's scroll bar follows the list
// (ListScrollBarAccessible).
namespace PanelAccessible {

// Registers the factory that gives every TPanel and TForm that interface, and a list's scroll
// bar in them its own. Safe to call often.
void InstallFactory();

} // namespace PanelAccessible
