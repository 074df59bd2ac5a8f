<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name></name>
    <message id="AppTitle">
        <source>Relationship Map</source>
        <translation>Relationship Map</translation>
    </message>
    <message id="ListTitle">
        <source>My Diagrams</source>
        <translation>My Diagrams</translation>
    </message>
    <message id="GalleryTitle">
        <source>Gallery</source>
        <translation>Gallery</translation>
    </message>
    <message id="DiagramTitle">
        <source>Diagram</source>
        <translation>Diagram</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="ErrorLoadDiagram">
        <source>The diagram could not be loaded.</source>
        <translation>The diagram could not be loaded.</translation>
    </message>
    <message id="ErrorSaveDiagram">
        <source>The diagram could not be saved.</source>
        <translation>The diagram could not be saved.</translation>
    </message>
    <message id="InquiryUrl">
        <source>https://morvessa.com/contact/</source>
        <translation>https://morvessa.com/contact/</translation>
    </message>
    <message id="MessageDelete">
        <source>Delete this?</source>
        <translation>Delete this?</translation>
    </message>
    <message id="GalleryButton">
        <source>Gallery</source>
        <translation>Gallery</translation>
    </message>
    <message id="NewButton">
        <source>New</source>
        <translation>New</translation>
    </message>
    <message id="ListEmpty">
        <source>No diagrams yet. Tap New to draw your first one.</source>
        <translation>No diagrams yet. Tap New to draw your first one.</translation>
    </message>
</context>
</TS>
