#pragma once

// How assistive technology sees a TPanel: a plain panel (role Pane) that groups the controls in
// it. Qt gives a frame the role of a window's frame, which screen readers take for a window of
// its own, never active, and so drop what happens to the controls inside it.
namespace PanelAccessible {

// Registers the factory that gives every TPanel that interface. Safe to call often.
void InstallFactory();

} // namespace PanelAccessible
