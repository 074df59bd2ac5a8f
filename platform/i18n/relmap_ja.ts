<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="AppTitle">
        <source>Relationship Map</source>
        <translation>相関図メーカー</translation>
    </message>
    <message id="ListTitle">
        <source>My Diagrams</source>
        <translation>相関図一覧</translation>
    </message>
    <message id="GalleryTitle">
        <source>Gallery</source>
        <translation>ギャラリー</translation>
    </message>
    <message id="DiagramTitle">
        <source>Diagram</source>
        <translation>相関図</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="ErrorLoadDiagram">
        <source>The diagram could not be loaded.</source>
        <translation>相関図を読み込めませんでした。</translation>
    </message>
    <message id="ErrorSaveDiagram">
        <source>The diagram could not be saved.</source>
        <translation>相関図を保存できませんでした。</translation>
    </message>
    <message id="InquiryUrl">
        <source>https://morvessa.com/contact/</source>
        <translation>https://morvessa.com/contact/</translation>
    </message>
    <message id="MessageDelete">
        <source>Delete this?</source>
        <translation>削除してもよろしいですか？</translation>
    </message>
    <message id="GalleryButton">
        <source>Gallery</source>
        <translation>ギャラリー</translation>
    </message>
    <message id="NewButton">
        <source>New</source>
        <translation>新規作成</translation>
    </message>
    <message id="ListEmpty">
        <source>No diagrams yet. Tap New to draw your first one.</source>
        <translation>まだ相関図がありません。「新規作成」で最初の相関図を作りましょう。</translation>
    </message>
</context>
</TS>
