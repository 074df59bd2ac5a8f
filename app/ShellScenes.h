#pragma once

namespace relmap {

class Engine;
class GameObject;

// The app's three screens: "List" (start), "Diagram" (editor) and "Gallery". Each has one object
// tagged "GameController", a header with the screen's title and its buttons, and a "MsgCanvas" layer
// for the screen's message box.
void RegisterShellScenes(Engine &engine);

// The parts every screen has, for the screen builders.
struct ShellScreen
{
    GameObject *canvas = nullptr;    // the screen layer (root "Canvas")
    GameObject *header = nullptr;    // "Canvas/Header"
    GameObject *body = nullptr;      // "Canvas/Body"
    GameObject *msgCanvas = nullptr; // root "MsgCanvas", above everything
    GameObject *controller = nullptr; // root "GameController"
};
// titleOffset moves the title from the header's centre, to leave room for buttons.
ShellScreen BuildShellScreen(const char *titleKey, double titleOffset);

} // namespace relmap
