#pragma once

namespace relmap {

class GameObject;

// A list row (tagged "ListViewItem") with its named parts: the card "Button" with "Category"
// (and its "Text"), "Image", "Name", "Detail", "Link" (and its "Url") and "Next", and the row
// buttons "MenuDelete", "MenuCopy", "MenuUserDownload" and "MenuGlobalDownload", each wired to the
// row's controller.
GameObject *MakeDiagramRow(GameObject *parent);

} // namespace relmap
