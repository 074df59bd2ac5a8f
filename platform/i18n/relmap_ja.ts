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
        <translation>図の一覧</translation>
    </message>
    <message id="GalleryTitle">
        <source>Gallery</source>
        <translation>ギャラリー</translation>
    </message>
    <message id="DiagramTitle">
        <source>Diagram</source>
        <translation>図</translation>
    </message>
    <message id="Fit">
        <source>Fit</source>
        <translation>全体</translation>
    </message>
    <message id="Back">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="ErrorLoadDiagram">
        <source>The diagram could not be loaded.</source>
        <translation>図を読み込めませんでした。</translation>
    </message>
    <message id="ErrorSaveDiagram">
        <source>The diagram could not be saved.</source>
        <translation>図を保存できませんでした。</translation>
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
        <translation>まだ図がありません。「新規作成」で最初の図を作りましょう。</translation>
    </message>
    <message id="EditButton">
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message id="Loading">
        <source>Loading…</source>
        <translation>読み込み中…</translation>
    </message>
    <message id="ColorPickerTitle">
        <source>Choose a colour</source>
        <translation>色を選ぶ</translation>
    </message>
    <message id="ColorPalette0">
        <source>Soft and bright</source>
        <translation>やさしい色・鮮やかな色</translation>
    </message>
    <message id="ColorPalette1">
        <source>Flat colours 1</source>
        <translation>フラットカラー 1</translation>
    </message>
    <message id="ColorPalette2">
        <source>Flat colours 2</source>
        <translation>フラットカラー 2</translation>
    </message>
    <message id="ColorPalette3">
        <source>Red and pink</source>
        <translation>赤・ピンク</translation>
    </message>
    <message id="ColorPalette4">
        <source>Purple</source>
        <translation>紫</translation>
    </message>
    <message id="ColorPalette5">
        <source>Blue and light blue</source>
        <translation>青・水色</translation>
    </message>
    <message id="ColorPalette6">
        <source>Green and light green</source>
        <translation>緑・黄緑</translation>
    </message>
    <message id="ColorPalette7">
        <source>Yellow and amber</source>
        <translation>黄・琥珀色</translation>
    </message>
    <message id="ColorPalette8">
        <source>Orange</source>
        <translation>オレンジ</translation>
    </message>
    <message id="ColorPalette9">
        <source>Cyan and teal</source>
        <translation>シアン・青緑</translation>
    </message>
    <message id="ColorPalette10">
        <source>Indigo and lime</source>
        <translation>藍色・ライム</translation>
    </message>
    <message id="ColorPalette11">
        <source>Brown and grey</source>
        <translation>茶・グレー</translation>
    </message>
    <message id="ColorClear">
        <source>Clear (transparent)</source>
        <translation>クリア（透明）</translation>
    </message>
    <message id="DialogDone">
        <source>Done</source>
        <translation>決定</translation>
    </message>
    <message id="IconPickerTitle">
        <source>Choose an icon</source>
        <translation>アイコンを選ぶ</translation>
    </message>
    <message id="PersonListTitle">
        <source>Persons</source>
        <translation>人物</translation>
    </message>
    <message id="PersonListFilter">
        <source>Find by name</source>
        <translation>名前で絞り込み</translation>
    </message>
    <message id="PersonListEmpty">
        <source>This diagram has no persons yet.</source>
        <translation>この図にはまだ人物がいません。</translation>
    </message>
    <message id="PersonListNoMatch">
        <source>No person has that in their name.</source>
        <translation>該当する名前の人物はいません。</translation>
    </message>
    <message id="ArrowNothing">
        <source>No arrow</source>
        <translation>矢印なし</translation>
    </message>
    <message id="ArrowStart">
        <source>Start</source>
        <translation>始点</translation>
    </message>
    <message id="ArrowEnd">
        <source>End</source>
        <translation>終点</translation>
    </message>
    <message id="ArrowBoth">
        <source>Both</source>
        <translation>両方</translation>
    </message>
    <message id="HelpPrev">
        <source>Back</source>
        <translation>前へ</translation>
    </message>
    <message id="HelpNext">
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message id="HelpTitle1">
        <source>Welcome to your diagram</source>
        <translation>図の編集へようこそ</translation>
    </message>
    <message id="HelpBody1">
        <source>A diagram is made of persons, relations and groups on a large canvas. These pages show how to work with them. Open them again any time with Help in the ≡ menu at the top.</source>
        <translation>図は、大きなキャンバスの上に置いた人物・関係・グループでできています。このページでは使い方を紹介します。上の ≡ メニューの「ヘルプ」からいつでも見直せます。</translation>
    </message>
    <message id="HelpTitle2">
        <source>Select and move</source>
        <translation>選ぶ・動かす</translation>
    </message>
    <message id="HelpBody2">
        <source>Tap a person, relation or group to select it: it comes to the front with an outline. Drag a selected person or relation to move it, and its lines follow. Tap the empty canvas to show or hide the menus.</source>
        <translation>人物・関係・グループをタップすると選択され、枠付きで一番手前に表示されます。選択した人物や関係はドラッグで動かせ、線もついてきます。何もないところをタップすると、メニューの表示と非表示が切り替わります。</translation>
    </message>
    <message id="HelpTitle3">
        <source>Zoom and look around</source>
        <translation>拡大・縮小と移動</translation>
    </message>
    <message id="HelpBody3">
        <source>Spread or pinch two fingers to zoom, or use the slider in the menu at the bottom. Drag with a second finger (or the right mouse button) to move the canvas. 1:1 brings it back to the middle at full size.</source>
        <translation>2本の指を広げたり縮めたりすると拡大・縮小します。下のメニューのスライダーでも変えられます。2本目の指（またはマウスの右ボタン）でドラッグするとキャンバスが動きます。「1:1」で中央・等倍に戻ります。</translation>
    </message>
    <message id="HelpTitle4">
        <source>Persons</source>
        <translation>人物</translation>
    </message>
    <message id="HelpBody4">
        <source>Tap the empty canvas, then the new person button in the menu at the bottom. Give the person a name, a photo or one of the built-in icons, and colours. A selected node shows a pencil to edit it and a cross to delete it.</source>
        <translation>何もないところをタップし、下のメニューの人物追加ボタンを押します。名前、写真や内蔵アイコン、色を設定しましょう。選択したノードには、編集（鉛筆）と削除（×）のボタンが出ます。</translation>
    </message>
    <message id="HelpTitle5">
        <source>Relations and groups</source>
        <translation>関係とグループ</translation>
    </message>
    <message id="HelpBody5">
        <source>A relation is a label joined by lines to the persons it ties, such as friends or colleagues: tick its persons in the list. A group draws a frame round the persons you tick, such as a family or a class.</source>
        <translation>関係は、友人や同僚などのラベルを、関わる人物と線で結びます。一覧で人物にチェックを付けてください。グループは、家族やクラスなど、チェックを付けた人物を枠で囲みます。</translation>
    </message>
    <message id="HelpTitle6">
        <source>Saving and sharing</source>
        <translation>保存と共有</translation>
    </message>
    <message id="HelpBody6">
        <source>Your diagram saves itself every 30 seconds and when you go back to the list. The ≡ menu at the top holds sharing it as a picture, backing it up and publishing it to the gallery.</source>
        <translation>図は30秒ごとと、一覧に戻るときに自動で保存されます。上の ≡ メニューから、画像として共有、バックアップ、ギャラリーへの公開ができます。</translation>
    </message>
    <message id="AccountTitle">
        <source>Account</source>
        <translation>アカウント</translation>
    </message>
    <message id="MenuUserBackup">
        <source>My backups</source>
        <translation>バックアップ一覧</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="SignInTitle">
        <source>Sign in</source>
        <translation>ログイン</translation>
    </message>
    <message id="SignInNote">
        <source>Sign in to back up your diagrams and publish them to the gallery.</source>
        <translation>ログインすると、図のバックアップやギャラリーへの公開ができます。</translation>
    </message>
    <message id="MailAddress">
        <source>E-mail address</source>
        <translation>メールアドレス</translation>
    </message>
    <message id="Password">
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message id="SignIn">
        <source>Sign in</source>
        <translation>ログイン</translation>
    </message>
    <message id="MessageAccountsUnavailable">
        <source>Accounts are not available yet.</source>
        <translation>アカウント機能はまだ利用できません。</translation>
    </message>
    <message id="ItemDelete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="ItemCopy">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="ItemDownload">
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message id="MessageLinkRefused">
        <source>Only web addresses (http or https) can be opened.</source>
        <translation>開けるのはWebアドレス（httpまたはhttps）だけです。</translation>
    </message>
    <message id="MessageRequestRate">
        <source>Enjoying the app? Please rate it in the store.</source>
        <translation>アプリを気に入っていただけましたか？ストアで評価をお願いします。</translation>
    </message>
    <message id="RateOk">
        <source>Rate now</source>
        <translation>評価する</translation>
    </message>
    <message id="RateCancel">
        <source>Later</source>
        <translation>あとで</translation>
    </message>
    <message id="ItemCategoryPrivate">
        <source>Private</source>
        <translation>プライベート</translation>
    </message>
    <message id="ItemCategoryGeneral">
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message id="ItemCategoryMovieTV">
        <source>Movie / TV</source>
        <translation>映画・ドラマ</translation>
    </message>
    <message id="ItemCategoryNovel">
        <source>Novel</source>
        <translation>小説</translation>
    </message>
    <message id="ItemCategoryComicAnimation">
        <source>Comic / Anime</source>
        <translation>マンガ・アニメ</translation>
    </message>
    <message id="ItemCategoryOther">
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message id="MessageCopy">
        <source>Make a copy of this diagram?</source>
        <translation>この図をコピーしますか？</translation>
    </message>
    <message id="yes">
        <source>Yes</source>
        <translation>はい</translation>
    </message>
    <message id="no">
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message id="addNew">
        <source>Add as new</source>
        <translation>新規に追加</translation>
    </message>
    <message id="overwrite">
        <source>Overwrite</source>
        <translation>上書き</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="MessageDownloadBackup">
        <source>Restore this backup as a new diagram, or overwrite the diagram on this device?</source>
        <translation>このバックアップを新しい図として追加しますか？それともこの端末の図を上書きしますか？</translation>
    </message>
    <message id="MessageDownloadPublish">
        <source>Download this diagram to your device?</source>
        <translation>この図を端末にダウンロードしますか？</translation>
    </message>
    <message id="MessageFailedDeleteDiagram">
        <source>The diagram could not be deleted.</source>
        <translation>図を削除できませんでした。</translation>
    </message>
    <message id="AutoSaving">
        <source>Saving…</source>
        <translation>保存中…</translation>
    </message>
    <message id="Share">
        <source>Share</source>
        <translation>共有</translation>
    </message>
    <message id="CloudBackup">
        <source>Back up</source>
        <translation>バックアップ</translation>
    </message>
    <message id="Publish">
        <source>Publish</source>
        <translation>公開</translation>
    </message>
    <message id="Link">
        <source>Website</source>
        <translation>ウェブサイト</translation>
    </message>
    <message id="AppReview">
        <source>Rate the app</source>
        <translation>アプリを評価</translation>
    </message>
    <message id="Help">
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message id="Inquiry">
        <source>Contact us</source>
        <translation>お問い合わせ</translation>
    </message>
    <message id="MessagePleaseLogin">
        <source>Please sign in first.</source>
        <translation>先にログインしてください。</translation>
    </message>
    <message id="MessageBackup">
        <source>Back up this diagram to your account?</source>
        <translation>この図をアカウントにバックアップしますか？</translation>
    </message>
    <message id="MessagePublish">
        <source>Publish this diagram to the gallery?</source>
        <translation>この図をギャラリーに公開しますか？</translation>
    </message>
    <message id="ErrorPictureTooLarge">
        <source>The diagram is too large for one picture (%1 × %2 pixels; at most 16,384 wide and 256 megapixels). Make the canvas smaller in the diagram settings.</source>
        <translation>キャンバスが大きすぎて1枚の画像にできません（%1 × %2 ピクセル。幅16,384ピクセル、2億5600万画素まで）。図の設定でキャンバスを小さくしてください。</translation>
    </message>
    <message id="ErrorPictureEmpty">
        <source>There is no canvas to make a picture of.</source>
        <translation>画像にするキャンバスがありません。</translation>
    </message>
    <message id="ErrorPictureNoDiagram">
        <source>No diagram is open to make a picture of.</source>
        <translation>画像にする図が開かれていません。</translation>
    </message>
    <message id="ErrorSaveImage">
        <source>The picture could not be saved as %1 (%2). The earlier picture is kept.</source>
        <translation>画像を %1 に保存できませんでした（%2）。前の画像はそのまま残っています。</translation>
    </message>
    <message id="ErrorShareWrite">
        <source>%1 could not be written: %2</source>
        <translation>%1 を書き込めませんでした: %2</translation>
    </message>
    <message id="SharePanelTitle">
        <source>Share the diagram</source>
        <translation>図を共有</translation>
    </message>
    <message id="SharePreparing">
        <source>Preparing the picture…</source>
        <translation>画像を作成しています…</translation>
    </message>
    <message id="ShareSaveAs">
        <source>Save as…</source>
        <translation>名前を付けて保存…</translation>
    </message>
    <message id="ShareCopy">
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message id="ShareOpen">
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message id="ShareSaveDiagram">
        <source>Save diagram file</source>
        <translation>図をファイルに保存</translation>
    </message>
    <message id="ShareClose">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="ShareCopied">
        <source>The picture is on the clipboard.</source>
        <translation>画像をクリップボードにコピーしました。</translation>
    </message>
    <message id="ShareCopyFailed">
        <source>The picture could not be put on the clipboard.</source>
        <translation>画像をクリップボードにコピーできませんでした。</translation>
    </message>
    <message id="ShareOpenFailed">
        <source>The picture could not be opened with the system's viewer.</source>
        <translation>画像をビューアで開けませんでした。</translation>
    </message>
    <message id="ShareSaved">
        <source>Saved as %1</source>
        <translation>%1 に保存しました</translation>
    </message>
    <message id="ShareFormatUnknown">
        <source>Choose a file name ending in .png, .svg or .pdf.</source>
        <translation>ファイル名の末尾を .png、.svg、.pdf のいずれかにしてください。</translation>
    </message>
    <message id="ShareSaveAsTitle">
        <source>Save the picture</source>
        <translation>画像を保存</translation>
    </message>
    <message id="ShareSaveDiagramTitle">
        <source>Save the diagram</source>
        <translation>図を保存</translation>
    </message>
    <message id="ShareFilters">
        <source>PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)</source>
        <translation>PNG 画像 (*.png);;SVG 図形 (*.svg);;PDF 文書 (*.pdf)</translation>
    </message>
    <message id="ShareDiagramFilter">
        <source>relmap diagram (*.json);;GEDCOM family tree (*.ged)</source>
        <translation>relmap の図 (*.json);;GEDCOM 家系図 (*.ged)</translation>
    </message>
    <message id="ShareNothingStored">
        <source>The diagram has not been saved yet, so there is no file to write.</source>
        <translation>図がまだ保存されていないため、ファイルに書き出せません。</translation>
    </message>
    <message id="GedcomMemoBorn">
        <source>Born: %1</source>
        <translation>出生: %1</translation>
    </message>
    <message id="GedcomMemoDied">
        <source>Died: %1</source>
        <translation>死去: %1</translation>
    </message>
    <message id="GedcomMemoAlsoMarried">
        <source>Also married to: %1</source>
        <translation>他の配偶者: %1</translation>
    </message>
    <message id="ErrorImport">
        <source>The file could not be imported: %1</source>
        <translation>ファイルを読み込めませんでした: %1</translation>
    </message>
    <message id="ImportSkipped">
        <source>The diagram was imported; %1 damaged parts of the file were left out.</source>
        <translation>図を読み込みました。ファイルの壊れた部分 %1 件は読み込みませんでした。</translation>
    </message>
    <message id="ImportProgress">
        <source>Importing %1…</source>
        <translation>%1 を読み込んでいます…</translation>
    </message>
    <message id="ImportButton">
        <source>Import</source>
        <translation>読み込み</translation>
    </message>
    <message id="ImportTitle">
        <source>Import a family tree or a diagram</source>
        <translation>家系図・相関図の読み込み</translation>
    </message>
    <message id="ImportFilters">
        <source>Family trees and diagrams (*.ged *.json);;GEDCOM family tree (*.ged);;relmap diagram (*.json)</source>
        <translation>家系図・相関図 (*.ged *.json);;GEDCOM 家系図 (*.ged);;relmap の図 (*.json)</translation>
    </message>
    <message id="MessageFailedLogin">
        <source>The sign-in did not go through. Check the connection and try again.</source>
        <translation>ログインできませんでした。接続を確認して、もう一度お試しください。</translation>
    </message>
    <message id="MessageFailedLoginByInput">
        <source>The e-mail address or the password is not accepted.</source>
        <translation>メールアドレスまたはパスワードが正しくありません。</translation>
    </message>
    <message id="MessageNotUserID">
        <source>Enter your e-mail address.</source>
        <translation>メールアドレスを入力してください。</translation>
    </message>
    <message id="MessageNotPassword">
        <source>Enter a password.</source>
        <translation>パスワードを入力してください。</translation>
    </message>
    <message id="MessageNotSamePassword">
        <source>The password and its confirmation differ.</source>
        <translation>パスワードと確認用パスワードが一致しません。</translation>
    </message>
    <message id="MessageNotUserName">
        <source>Enter a display name.</source>
        <translation>表示名を入力してください。</translation>
    </message>
    <message id="MessageFailedUpdate">
        <source>The change was not saved. </source>
        <translation>変更を保存できませんでした。</translation>
    </message>
    <message id="MessageSendPasswordResetEmail">
        <source>A mail to reset your password is on its way.</source>
        <translation>パスワード再設定用のメールを送信しました。</translation>
    </message>
    <message id="MessageConfirmCreateUser">
        <source>Create an account with this e-mail address?</source>
        <translation>このメールアドレスでアカウントを作成しますか？</translation>
    </message>
    <message id="MessageConfirmDeleteUser">
        <source>Delete your account?</source>
        <translation>アカウントを削除しますか？</translation>
    </message>
    <message id="MessageConfirmDeleteUserMore">
        <source>The account cannot be restored. Delete it anyway?</source>
        <translation>アカウントは元に戻せません。本当に削除しますか？</translation>
    </message>
    <message id="MessageDeleteUserData">
        <source>Also delete your backups and the diagrams you published?</source>
        <translation>バックアップと公開した図も削除しますか？</translation>
    </message>
    <message id="DeleteUserDataToo">
        <source>Delete them too</source>
        <translation>一緒に削除</translation>
    </message>
    <message id="KeepUserData">
        <source>Keep them</source>
        <translation>残す</translation>
    </message>
    <message id="MessageSessionEnded">
        <source>You have been signed out. Please sign in again.</source>
        <translation>ログアウトされました。もう一度ログインしてください。</translation>
    </message>
    <message id="EditUser">
        <source>Edit account</source>
        <translation>アカウントを編集</translation>
    </message>
    <message id="Logout">
        <source>Sign out</source>
        <translation>ログアウト</translation>
    </message>
    <message id="DeleteUser">
        <source>Delete account</source>
        <translation>アカウントを削除</translation>
    </message>
    <message id="ForgetPassword">
        <source>Forgot your password?</source>
        <translation>パスワードをお忘れですか？</translation>
    </message>
    <message id="GenerateUser">
        <source>Create account</source>
        <translation>アカウントを作成</translation>
    </message>
    <message id="TitleGenerateUser">
        <source>New account</source>
        <translation>新規アカウント</translation>
    </message>
    <message id="TitleEditUser">
        <source>Your account</source>
        <translation>アカウントの編集</translation>
    </message>
    <message id="UserName">
        <source>Display name</source>
        <translation>表示名</translation>
    </message>
    <message id="NewPasswordOptional">
        <source>New password (leave empty to keep)</source>
        <translation>新しいパスワード（変更しない場合は空欄）</translation>
    </message>
    <message id="ConfirmPassword">
        <source>Confirm password</source>
        <translation>パスワード（確認）</translation>
    </message>
    <message id="GenerateUserNote">
        <source>A mail to confirm your address is sent after the account is made.</source>
        <translation>作成後、メールアドレス確認用のメールが届きます。</translation>
    </message>
    <message id="EditUserNote">
        <source>Each change is saved on its own.</source>
        <translation>変更した項目ごとに保存されます。</translation>
    </message>
    <message id="SaveUser">
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message id="MessageCloudOffline">
        <source>No connection to the server. Check the network and try again.</source>
        <translation>サーバーに接続できません。ネットワークを確認してください。</translation>
    </message>
    <message id="MessageCloudTimeout">
        <source>The server did not answer in time. Try again later.</source>
        <translation>サーバーから応答がありません。しばらくしてからお試しください。</translation>
    </message>
    <message id="MessageCloudTooLarge">
        <source>The server's answer is too large to take.</source>
        <translation>サーバーからの応答が大きすぎます。</translation>
    </message>
    <message id="MessageCloudDenied">
        <source>The server refused the request.</source>
        <translation>サーバーに拒否されました。</translation>
    </message>
    <message id="MessageCloudFailed">
        <source>The server could not carry out the request.</source>
        <translation>サーバーで処理できませんでした。</translation>
    </message>
    <message id="MessageCloudQuotaFull">
        <source>The account's storage on the server is full. Delete backups or publications to make room, then try again.</source>
        <translation>サーバーのアカウントの保存容量がいっぱいです。バックアップか公開した図を削除してから、もう一度お試しください。</translation>
    </message>
    <message id="MessageCloudBadAnswer">
        <source>The server's answer cannot be read. Nothing was changed.</source>
        <translation>サーバーの応答を読み取れません。何も変更されていません。</translation>
    </message>
    <message id="MessageCloudNotFound">
        <source>This diagram is no longer on the server.</source>
        <translation>この図はサーバーにありません。</translation>
    </message>
    <message id="MessageCloudBadDiagram">
        <source>This diagram cannot be uploaded: its content cannot be read.</source>
        <translation>内容を読み取れないため、この図はアップロードできません。</translation>
    </message>
    <message id="GalleryUserBackupTitle">
        <source>Backups</source>
        <translation>バックアップ</translation>
    </message>
    <message id="GalleryEmpty">
        <source>Nothing has been published yet.</source>
        <translation>まだ公開された図はありません。</translation>
    </message>
    <message id="BackupEmpty">
        <source>You have no backups yet.</source>
        <translation>バックアップはまだありません。</translation>
    </message>
    <message id="OpenLink">
        <source>Open link</source>
        <translation>リンクを開く</translation>
    </message>
    <message id="MessageBackupDone">
        <source>The diagram is backed up to your account.</source>
        <translation>図をアカウントにバックアップしました。</translation>
    </message>
    <message id="MessagePublishDone">
        <source>The diagram is published in the gallery.</source>
        <translation>図をギャラリーに公開しました。</translation>
    </message>
    <message id="SelectImage">
        <source>Select Image</source>
        <translation>画像を選択</translation>
    </message>
    <message id="PictureFiles">
        <source>PNG and JPEG pictures</source>
        <translation>PNG・JPEG 画像</translation>
    </message>
    <message id="CropTitle">
        <source>Crop the picture</source>
        <translation>画像の切り抜き</translation>
    </message>
    <message id="CropHint">
        <source>Drag the frame to move it and its corners to resize it; pinch or scroll to zoom.</source>
        <translation>枠をドラッグで移動、角をドラッグで大きさを変更、ピンチかスクロールで拡大縮小します。</translation>
    </message>
    <message id="MessagePictureUnreadable">
        <source>The picture could not be read. Choose a PNG or JPEG picture of at most 8192 pixels a side.</source>
        <translation>画像を読み込めませんでした。一辺が 8192 ピクセル以下の PNG か JPEG の画像を選んでください。</translation>
    </message>
    <message id="MenuPersonNew">
        <source>New person</source>
        <translation>人物を追加</translation>
    </message>
    <message id="MenuRelationNew">
        <source>New relation</source>
        <translation>関係を追加</translation>
    </message>
    <message id="MenuGroupNew">
        <source>New group</source>
        <translation>グループを追加</translation>
    </message>
    <message id="MenuBackground">
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message id="MenuConfigDiagram">
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message id="MenuArrange">
        <source>Arrange</source>
        <translation>整列</translation>
    </message>
    <message id="DialogPersonTitle">
        <source>Person</source>
        <translation>人物</translation>
    </message>
    <message id="DialogRelationTitle">
        <source>Relation</source>
        <translation>関係</translation>
    </message>
    <message id="DialogGroupTitle">
        <source>Group</source>
        <translation>グループ</translation>
    </message>
    <message id="DialogName">
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message id="MessageNameRequired">
        <source>Please enter a name.</source>
        <translation>名前を入力してください。</translation>
    </message>
    <message id="SettingsHeading">
        <source>Diagram settings</source>
        <translation>図の設定</translation>
    </message>
    <message id="SettingsTitle">
        <source>Title</source>
        <translation>タイトル</translation>
    </message>
    <message id="SettingsDetail">
        <source>Description</source>
        <translation>説明</translation>
    </message>
    <message id="SettingsLink">
        <source>Link</source>
        <translation>リンク</translation>
    </message>
    <message id="SettingsCategory">
        <source>Category</source>
        <translation>カテゴリー</translation>
    </message>
    <message id="SettingsCanvasSize">
        <source>Canvas size</source>
        <translation>キャンバスのサイズ</translation>
    </message>
    <message id="SettingsWidth">
        <source>Width</source>
        <translation>幅</translation>
    </message>
    <message id="SettingsHeight">
        <source>Height</source>
        <translation>高さ</translation>
    </message>
    <message id="SettingsImageResolution">
        <source>Picture size</source>
        <translation>画像のサイズ</translation>
    </message>
    <message id="SettingsMode">
        <source>Mode</source>
        <translation>モード</translation>
    </message>
    <message id="Castorweb">
        <source>Correlation diagram</source>
        <translation>相関図</translation>
    </message>
    <message id="FamilyTree">
        <source>Family tree</source>
        <translation>家系図</translation>
    </message>
    <message id="SettingsTreeLines">
        <source>Family tree lines</source>
        <translation>家系図の線</translation>
    </message>
    <message id="SettingsLineColor">
        <source>Colour</source>
        <translation>色</translation>
    </message>
    <message id="SettingsLineType">
        <source>Line style</source>
        <translation>線の種類</translation>
    </message>
    <message id="SettingsLineWidth">
        <source>Line width</source>
        <translation>線の太さ</translation>
    </message>
    <message id="LineTypeStraight">
        <source>Solid</source>
        <translation>実線</translation>
    </message>
    <message id="LineTypeDash">
        <source>Dashed</source>
        <translation>破線</translation>
    </message>
    <message id="LineTypeDash2">
        <source>Dotted</source>
        <translation>点線</translation>
    </message>
    <message id="SettingsDefaultTemplate">
        <source>Look of new persons</source>
        <translation>新しい人物の見た目</translation>
    </message>
    <message id="SettingsTemplate1">
        <source>White box</source>
        <translation>白い四角</translation>
    </message>
    <message id="SettingsTemplate2">
        <source>Clear circle</source>
        <translation>透明な丸</translation>
    </message>
    <message id="SettingsTemplate3">
        <source>Clear box</source>
        <translation>透明な四角</translation>
    </message>
    <message id="MessageImageResolutionExplanation">
        <source>Pictures put into persons, relations and groups are stored at this size: 128, 256, 384 or 512 pixels a side. Smaller pictures keep the diagram light. Lowering the size shrinks the pictures already in the diagram when you close this dialog.</source>
        <translation>人物・関係・グループに入れる画像は、このサイズ(一辺 128・256・384・512 ピクセル)で保存されます。小さくすると図が軽くなります。サイズを下げると、このダイアログを閉じたときに今ある画像も縮小されます。</translation>
    </message>
    <message id="MessageDefaultTemplateExplanation">
        <source>New persons start with this look: a white box, a clear circle or a clear box. You can change each person's look in its own dialog.</source>
        <translation>新しく作る人物は、この見た目(白い四角・透明な丸・透明な四角)で始まります。人物ごとの見た目は、その人物の画面で変えられます。</translation>
    </message>
    <message id="BackgroundTitle">
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message id="BackgroundColor">
        <source>Colour</source>
        <translation>色</translation>
    </message>
    <message id="BackgroundPhoto">
        <source>Photo…</source>
        <translation>写真…</translation>
    </message>
    <message id="BackgroundBuiltIn">
        <source>Built-in…</source>
        <translation>組み込み…</translation>
    </message>
    <message id="BackgroundRotate">
        <source>Rotate</source>
        <translation>回転</translation>
    </message>
    <message id="BackgroundFitCanvas">
        <source>Fit to canvas</source>
        <translation>キャンバスに合わせる</translation>
    </message>
    <message id="BackgroundClear">
        <source>Remove picture</source>
        <translation>画像を外す</translation>
    </message>
    <message id="BackgroundAlpha">
        <source>Opacity</source>
        <translation>不透明度</translation>
    </message>
    <message id="BackgroundRepeat">
        <source>Repeat picture</source>
        <translation>画像を繰り返す</translation>
    </message>
    <message id="BackgroundMarginPrint">
        <source>Print margin</source>
        <translation>余白も出力</translation>
    </message>
    <message id="MessageMarginPrintExplanation">
        <source>When on, the shared picture shows the whole canvas with its background. When off, it is cut to the persons, relations and groups with a small margin.</source>
        <translation>オンにすると、共有する画像に背景ごとキャンバス全体が入ります。オフにすると、人物・関係・グループのまわりに少し余白を残して切り取られます。</translation>
    </message>
    <message id="BackgroundOtherTitle">
        <source>Built-in backgrounds</source>
        <translation>組み込みの背景</translation>
    </message>
    <message id="BackgroundSheets">
        <source>Pictures</source>
        <translation>画像</translation>
    </message>
    <message id="BackgroundPatterns">
        <source>Patterns</source>
        <translation>パターン</translation>
    </message>
    <message id="BackgroundNothing">
        <source>Nothing</source>
        <translation>なし</translation>
    </message>
    <message id="LinkDialogPicture">
        <source>Picture</source>
        <translation>画像</translation>
    </message>
    <message id="LinkDialogPhoto">
        <source>Photo…</source>
        <translation>写真…</translation>
    </message>
    <message id="LinkDialogIcon">
        <source>Icon…</source>
        <translation>アイコン…</translation>
    </message>
    <message id="LinkDialogShape">
        <source>Shape</source>
        <translation>形</translation>
    </message>
    <message id="ShapeRectangle">
        <source>Rounded</source>
        <translation>角丸四角</translation>
    </message>
    <message id="ShapeSquare">
        <source>Square</source>
        <translation>四角</translation>
    </message>
    <message id="ShapeCircle">
        <source>Circle</source>
        <translation>丸</translation>
    </message>
    <message id="ShapeTriangle">
        <source>Triangle</source>
        <translation>三角</translation>
    </message>
    <message id="ShapeDiamond">
        <source>Diamond</source>
        <translation>ひし形</translation>
    </message>
    <message id="ShapePentagon">
        <source>Pentagon</source>
        <translation>五角形</translation>
    </message>
    <message id="ShapeHexagon">
        <source>Hexagon</source>
        <translation>六角形</translation>
    </message>
    <message id="ShapeStar">
        <source>Star</source>
        <translation>星</translation>
    </message>
    <message id="LinkDialogDisplayType">
        <source>Show</source>
        <translation>表示</translation>
    </message>
    <message id="DisplayStringHorizontal">
        <source>Name across</source>
        <translation>名前（横書き）</translation>
    </message>
    <message id="DisplayStringVertical">
        <source>Name down</source>
        <translation>名前（縦書き）</translation>
    </message>
    <message id="DisplayImageOnly">
        <source>Picture only</source>
        <translation>画像のみ</translation>
    </message>
    <message id="DisplayImageAndString">
        <source>Picture, then name</source>
        <translation>画像と名前</translation>
    </message>
    <message id="DisplayStringAndImage">
        <source>Name, then picture</source>
        <translation>名前と画像</translation>
    </message>
    <message id="LinkDialogSize">
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message id="LinkDialogLabelColors">
        <source>Label colours</source>
        <translation>ラベルの色</translation>
    </message>
    <message id="LinkDialogFrame">
        <source>Frame</source>
        <translation>枠線</translation>
    </message>
    <message id="LinkDialogLines">
        <source>Lines</source>
        <translation>線</translation>
    </message>
    <message id="LinkDialogArrow">
        <source>Arrow</source>
        <translation>矢印</translation>
    </message>
    <message id="LinkDialogEachArrow">
        <source>Arrow for each person</source>
        <translation>人物ごとの矢印</translation>
    </message>
    <message id="LinkDialogGroupArea">
        <source>Area colour</source>
        <translation>範囲の色</translation>
    </message>
    <message id="PersonNickname">
        <source>Nickname</source>
        <translation>ニックネーム</translation>
    </message>
    <message id="PersonMemo">
        <source>Memo</source>
        <translation>メモ</translation>
    </message>
    <message id="PersonIcon">
        <source>Icon</source>
        <translation>アイコン</translation>
    </message>
    <message id="PersonRotate">
        <source>Rotate</source>
        <translation>回転</translation>
    </message>
    <message id="PersonClear">
        <source>Remove</source>
        <translation>画像を消す</translation>
    </message>
    <message id="PersonShape">
        <source>Picture shape</source>
        <translation>画像の形</translation>
    </message>
    <message id="PersonDisplay">
        <source>Display</source>
        <translation>表示</translation>
    </message>
    <message id="DisplayTextHorizontal">
        <source>Name across</source>
        <translation>名前（横書き）</translation>
    </message>
    <message id="DisplayTextVertical">
        <source>Name down</source>
        <translation>名前（縦書き）</translation>
    </message>
    <message id="DisplayNameAndImage">
        <source>Name and picture</source>
        <translation>名前と画像</translation>
    </message>
    <message id="PersonSize">
        <source>Size</source>
        <translation>サイズ</translation>
    </message>
    <message id="PersonColors">
        <source>Colours</source>
        <translation>色</translation>
    </message>
    <message id="PersonBackColor">
        <source>Back</source>
        <translation>背景</translation>
    </message>
    <message id="PersonForeColor">
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message id="PersonFrame">
        <source>Frame</source>
        <translation>枠</translation>
    </message>
    <message id="PersonSpouse">
        <source>Spouse</source>
        <translation>配偶者</translation>
    </message>
    <message id="PersonFather">
        <source>Father</source>
        <translation>父</translation>
    </message>
    <message id="PersonMother">
        <source>Mother</source>
        <translation>母</translation>
    </message>
    <message id="ItemSpouse">
        <source>(no spouse)</source>
        <translation>（配偶者なし）</translation>
    </message>
    <message id="ItemFather">
        <source>(no father)</source>
        <translation>（父なし）</translation>
    </message>
    <message id="ItemMother">
        <source>(no mother)</source>
        <translation>（母なし）</translation>
    </message>
    <message id="PersonDelete">
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message id="DropdownFilter">
        <source>Type to narrow</source>
        <translation>入力して絞り込み</translation>
    </message>
    <message id="DropdownNoMatch">
        <source>No one matches</source>
        <translation>該当する人はいません</translation>
    </message>
    <message id="AdRateTitle">
        <source>Enjoying relmap?</source>
        <translation>relmap はいかがですか？</translation>
    </message>
    <message id="AdRateBody">
        <source>A short review helps others find the app and keeps it growing.</source>
        <translation>短いレビューが、ほかの人がこのアプリを見つける助けになり、アプリの成長を支えます。</translation>
    </message>
    <message id="AdRateAction">
        <source>Rate this app</source>
        <translation>アプリを評価する</translation>
    </message>
    <message id="AdTipTitle">
        <source>Tip of the day</source>
        <translation>今日のヒント</translation>
    </message>
    <message id="AdTipCanvas">
        <source>Tap an empty spot of the canvas to show or hide the menus, and pinch to zoom.</source>
        <translation>キャンバスの何もないところをタップするとメニューを表示・非表示にでき、ピンチで拡大・縮小できます。</translation>
    </message>
    <message id="AdTipBackup">
        <source>Back up a diagram to your account to keep it safe when you change phones.</source>
        <translation>図をアカウントにバックアップしておけば、機種変更のときも安心です。</translation>
    </message>
    <message id="AdTipAction">
        <source>Got it</source>
        <translation>わかりました</translation>
    </message>
    <message id="AdBadge">
        <source>Ad</source>
        <translation>広告</translation>
    </message>
    <message id="AdBadgeTest">
        <source>Test ad</source>
        <translation>テスト広告</translation>
    </message>
    <message id="NoName">
        <source>(No Name)</source>
        <translation>(名前なし)</translation>
    </message>
    <message id="VersionLabel">
        <source>Version.%1</source>
        <translation>バージョン %1</translation>
    </message>
    <message id="YES">
        <source>YES</source>
        <translation>はい</translation>
    </message>
    <message id="NO">
        <source>NO</source>
        <translation>いいえ</translation>
    </message>
    <message id="ErrorImportUnreadable">
        <source>%1 could not be read.</source>
        <translation>%1 を読み込めませんでした。</translation>
    </message>
    <message id="ErrorImportTooManyPersons">
        <source>%1 holds %2 persons, more than one diagram can store: about %3 persons like these fit.</source>
        <translation>%1 には %2 人が含まれ、1 つの相関図に保存できる量を超えています。このような人物なら約 %3 人まで保存できます。</translation>
    </message>
    <message id="ErrorImportTooLarge">
        <source>%1 is too large to import.</source>
        <translation>%1 は大きすぎて読み込めません。</translation>
    </message>
    <message id="ErrorImportNotFamilyTree">
        <source>%1 is not a family-tree file (GEDCOM).</source>
        <translation>%1 は家系図ファイル (GEDCOM) ではありません。</translation>
    </message>
    <message id="ErrorImportBadFamilyTree">
        <source>%1 is a family-tree file, but it is damaged or uses a character set that cannot be read.</source>
        <translation>%1 は家系図ファイルですが、壊れているか、読み取れない文字コードで書かれています。</translation>
    </message>
    <message id="ErrorImportNotDiagram">
        <source>%1 is neither a relmap diagram nor a family-tree file.</source>
        <translation>%1 は relmap の図でも家系図ファイルでもありません。</translation>
    </message>
    <message id="MessageDeleteDiagram">
        <source>Delete “%1” from this device? This cannot be undone.</source>
        <translation>「%1」をこの端末から削除しますか？元に戻せません。</translation>
    </message>
    <message id="MessageDeleteBackup">
        <source>Delete the backup “%1” from your account?</source>
        <translation>バックアップ「%1」をアカウントから削除しますか？</translation>
    </message>
    <message id="MessageDeletePublished">
        <source>Remove “%1” from the gallery?</source>
        <translation>「%1」をギャラリーから削除しますか？</translation>
    </message>
    <message id="MessageDeletePerson">
        <source>Delete the person “%1” with their lines to others?</source>
        <translation>人物「%1」を、ほかとつながる線ごと削除しますか？</translation>
    </message>
    <message id="MessageDeleteRelation">
        <source>Delete the relation “%1” with its lines?</source>
        <translation>関係「%1」を、その線ごと削除しますか？</translation>
    </message>
    <message id="MessageDeleteGroup">
        <source>Delete the group “%1”? The persons in it stay.</source>
        <translation>グループ「%1」を削除しますか？中の人物は残ります。</translation>
    </message>
    <message id="CopyName">
        <source>%1 (copy)</source>
        <translation>%1 (コピー)</translation>
    </message>
    <message id="ShareGedcomLoses">
        <source>A family-tree file (GEDCOM) keeps the persons with their names, families, memos and pictures, and relations between two persons. It cannot hold groups, relation arrows, colours, picture shapes or the canvas. Save as a family-tree file anyway?</source>
        <translation>家系図ファイル (GEDCOM) には、人物の名前・家族・メモ・画像と、2人の間の関係が保存されます。グループ、関係の矢印、色、画像の形、キャンバスは保存できません。家系図ファイルとして保存しますか？</translation>
    </message>
    <message id="ShareGedcomSave">
        <source>Save</source>
        <translation>保存する</translation>
    </message>
    <message id="SettingsLinkNotWeb">
        <source>Only a web address (http:// or https://) opens from the list.</source>
        <translation>一覧から開けるのは http:// か https:// のアドレスだけです。</translation>
    </message>
    <message id="MessageCloudUnconfirmed">
        <source>The server did not confirm the change, so it may not have been made. Try again.</source>
        <translation>サーバーが変更を確認しなかったため、変更されていない可能性があります。もう一度お試しください。</translation>
    </message>
    <message id="MessageGalleryUnreadable">
        <source>The rest of the list cannot be read: too many of its entries are damaged.</source>
        <translation>リストの残りを読み込めません。壊れた項目が多すぎます。</translation>
    </message>
    <message id="MessageAccountServiceFailed">
        <source>The account service failed to carry out the request. Try again later.</source>
        <translation>アカウントサービスが要求を処理できませんでした。しばらくしてからもう一度お試しください。</translation>
    </message>
    <message id="MessageFailedSendPasswordResetEmail">
        <source>The mail to reset your password could not be sent. Check the e-mail address and try again.</source>
        <translation>パスワード再設定のメールを送信できませんでした。メールアドレスを確認してもう一度お試しください。</translation>
    </message>
    <message id="TitleConfirmPassword">
        <source>Confirm your password</source>
        <translation>パスワードの確認</translation>
    </message>
    <message id="MessageConfirmPasswordToDelete">
        <source>You signed in a while ago. Enter your password to delete your account.</source>
        <translation>サインインしてから時間が経っています。アカウントを削除するにはパスワードを入力してください。</translation>
    </message>
    <message id="MessageSignInAgainToDelete">
        <source>Sign in again and then delete the account.</source>
        <translation>もう一度サインインしてからアカウントを削除してください。</translation>
    </message>
    <message id="MessageUserNotDeleted">
        <source>Your account was not deleted and you are still signed in.</source>
        <translation>アカウントは削除されておらず、サインインしたままです。</translation>
    </message>
    <message id="MessageUserDataNotDeleted">
        <source>Nothing was deleted: your account, backups and publications stay as they were.</source>
        <translation>何も削除されていません。アカウント、バックアップ、公開した図はそのままです。</translation>
    </message>
    <message id="MessageUserNotDeletedDataDeleted">
        <source>Your backups and publications were deleted, but your account was not; you are still signed in.</source>
        <translation>バックアップと公開した図は削除されましたが、アカウントは削除されていません。サインインしたままです。</translation>
    </message>
    <message id="GalleryAuthor">
        <source>by %1</source>
        <translation>作成: %1</translation>
    </message>
    <message id="MessageConfirmPasswordToChange">
        <source>You signed in a while ago. Enter your current password to change your e-mail address or password.</source>
        <translation>サインインしてから時間が経っています。メールアドレスやパスワードを変更するには現在のパスワードを入力してください。</translation>
    </message>
    <message id="ConnectionNoName">
        <source>(no name)</source>
        <translation>（名前なし）</translation>
    </message>
    <message id="ConnectionFatherOf">
        <source>father of</source>
        <translation>父</translation>
    </message>
    <message id="ConnectionMotherOf">
        <source>mother of</source>
        <translation>母</translation>
    </message>
    <message id="ConnectionChildOf">
        <source>child of</source>
        <translation>子</translation>
    </message>
    <message id="ConnectionSonOf">
        <source>son of</source>
        <translation>息子</translation>
    </message>
    <message id="ConnectionDaughterOf">
        <source>daughter of</source>
        <translation>娘</translation>
    </message>
    <message id="ConnectionSpouseOf">
        <source>spouse of</source>
        <translation>配偶者</translation>
    </message>
    <message id="ConnectionRelationName">
        <source>%1 (relation)</source>
        <translation>%1（関係）</translation>
    </message>
    <message id="ConnectionGroupName">
        <source>%1 (group)</source>
        <translation>%1（グループ）</translation>
    </message>
    <message id="KinshipParentMale">
        <source>father</source>
        <translation>父</translation>
    </message>
    <message id="KinshipParentFemale">
        <source>mother</source>
        <translation>母</translation>
    </message>
    <message id="KinshipParentNeutral">
        <source>parent</source>
        <translation>親</translation>
    </message>
    <message id="KinshipGrandparentMale">
        <source>grandfather</source>
        <translation>祖父</translation>
    </message>
    <message id="KinshipGrandparentFemale">
        <source>grandmother</source>
        <translation>祖母</translation>
    </message>
    <message id="KinshipGrandparentNeutral">
        <source>grandparent</source>
        <translation>祖父母</translation>
    </message>
    <message id="KinshipGreatGrandparentMale">
        <source>great-grandfather</source>
        <translation>曾祖父</translation>
    </message>
    <message id="KinshipGreatGrandparentFemale">
        <source>great-grandmother</source>
        <translation>曾祖母</translation>
    </message>
    <message id="KinshipGreatGrandparentNeutral">
        <source>great-grandparent</source>
        <translation>曾祖父母</translation>
    </message>
    <message id="KinshipGreatGreatGrandparentMale">
        <source>great-great-grandfather</source>
        <translation>高祖父</translation>
    </message>
    <message id="KinshipGreatGreatGrandparentFemale">
        <source>great-great-grandmother</source>
        <translation>高祖母</translation>
    </message>
    <message id="KinshipGreatGreatGrandparentNeutral">
        <source>great-great-grandparent</source>
        <translation>高祖父母</translation>
    </message>
    <message id="KinshipChildMale">
        <source>son</source>
        <translation>息子</translation>
    </message>
    <message id="KinshipChildFemale">
        <source>daughter</source>
        <translation>娘</translation>
    </message>
    <message id="KinshipChildNeutral">
        <source>child</source>
        <translation>子</translation>
    </message>
    <message id="KinshipGrandchildMale">
        <source>grandson</source>
        <translation>孫息子</translation>
    </message>
    <message id="KinshipGrandchildFemale">
        <source>granddaughter</source>
        <translation>孫娘</translation>
    </message>
    <message id="KinshipGrandchildNeutral">
        <source>grandchild</source>
        <translation>孫</translation>
    </message>
    <message id="KinshipGreatGrandchildMale">
        <source>great-grandson</source>
        <translation>ひ孫</translation>
    </message>
    <message id="KinshipGreatGrandchildFemale">
        <source>great-granddaughter</source>
        <translation>ひ孫</translation>
    </message>
    <message id="KinshipGreatGrandchildNeutral">
        <source>great-grandchild</source>
        <translation>ひ孫</translation>
    </message>
    <message id="KinshipGreatGreatGrandchildMale">
        <source>great-great-grandson</source>
        <translation>玄孫</translation>
    </message>
    <message id="KinshipGreatGreatGrandchildFemale">
        <source>great-great-granddaughter</source>
        <translation>玄孫</translation>
    </message>
    <message id="KinshipGreatGreatGrandchildNeutral">
        <source>great-great-grandchild</source>
        <translation>玄孫</translation>
    </message>
    <message id="KinshipSiblingMale">
        <source>brother</source>
        <translation>兄弟</translation>
    </message>
    <message id="KinshipSiblingFemale">
        <source>sister</source>
        <translation>姉妹</translation>
    </message>
    <message id="KinshipSiblingNeutral">
        <source>sibling</source>
        <translation>きょうだい</translation>
    </message>
    <message id="KinshipHalfSiblingByFatherMale">
        <source>half-brother</source>
        <translation>異母兄弟</translation>
    </message>
    <message id="KinshipHalfSiblingByFatherFemale">
        <source>half-sister</source>
        <translation>異母姉妹</translation>
    </message>
    <message id="KinshipHalfSiblingByFatherNeutral">
        <source>half-sibling</source>
        <translation>異母きょうだい</translation>
    </message>
    <message id="KinshipHalfSiblingByMotherMale">
        <source>half-brother</source>
        <translation>異父兄弟</translation>
    </message>
    <message id="KinshipHalfSiblingByMotherFemale">
        <source>half-sister</source>
        <translation>異父姉妹</translation>
    </message>
    <message id="KinshipHalfSiblingByMotherNeutral">
        <source>half-sibling</source>
        <translation>異父きょうだい</translation>
    </message>
    <message id="KinshipAuntMale">
        <source>uncle</source>
        <translation>おじ</translation>
    </message>
    <message id="KinshipAuntFemale">
        <source>aunt</source>
        <translation>おば</translation>
    </message>
    <message id="KinshipAuntNeutral">
        <source>aunt or uncle</source>
        <translation>おじ・おば</translation>
    </message>
    <message id="KinshipGreatAuntMale">
        <source>great-uncle</source>
        <translation>大おじ</translation>
    </message>
    <message id="KinshipGreatAuntFemale">
        <source>great-aunt</source>
        <translation>大おば</translation>
    </message>
    <message id="KinshipGreatAuntNeutral">
        <source>great-aunt or great-uncle</source>
        <translation>大おじ・大おば</translation>
    </message>
    <message id="KinshipGreatGreatAuntMale">
        <source>great-great-uncle</source>
        <translation>曾祖父母の兄弟</translation>
    </message>
    <message id="KinshipGreatGreatAuntFemale">
        <source>great-great-aunt</source>
        <translation>曾祖父母の姉妹</translation>
    </message>
    <message id="KinshipGreatGreatAuntNeutral">
        <source>great-great-aunt or great-great-uncle</source>
        <translation>曾祖父母のきょうだい</translation>
    </message>
    <message id="KinshipNephewMale">
        <source>nephew</source>
        <translation>甥</translation>
    </message>
    <message id="KinshipNephewFemale">
        <source>niece</source>
        <translation>姪</translation>
    </message>
    <message id="KinshipNephewNeutral">
        <source>niece or nephew</source>
        <translation>甥・姪</translation>
    </message>
    <message id="KinshipGreatNephewMale">
        <source>great-nephew</source>
        <translation>大甥</translation>
    </message>
    <message id="KinshipGreatNephewFemale">
        <source>great-niece</source>
        <translation>大姪</translation>
    </message>
    <message id="KinshipGreatNephewNeutral">
        <source>great-niece or great-nephew</source>
        <translation>大甥・大姪</translation>
    </message>
    <message id="KinshipGreatGreatNephewMale">
        <source>great-great-nephew</source>
        <translation>きょうだいのひ孫</translation>
    </message>
    <message id="KinshipGreatGreatNephewFemale">
        <source>great-great-niece</source>
        <translation>きょうだいのひ孫</translation>
    </message>
    <message id="KinshipGreatGreatNephewNeutral">
        <source>great-great-niece or great-great-nephew</source>
        <translation>きょうだいのひ孫</translation>
    </message>
    <message id="KinshipSpouseMale">
        <source>husband</source>
        <translation>夫</translation>
    </message>
    <message id="KinshipSpouseFemale">
        <source>wife</source>
        <translation>妻</translation>
    </message>
    <message id="KinshipSpouseNeutral">
        <source>spouse</source>
        <translation>配偶者</translation>
    </message>
    <message id="KinshipStepParentMale">
        <source>step-father</source>
        <translation>継父</translation>
    </message>
    <message id="KinshipStepParentFemale">
        <source>step-mother</source>
        <translation>継母</translation>
    </message>
    <message id="KinshipStepParentNeutral">
        <source>step-parent</source>
        <translation>継親</translation>
    </message>
    <message id="KinshipStepChildMale">
        <source>step-son</source>
        <translation>継息子</translation>
    </message>
    <message id="KinshipStepChildFemale">
        <source>step-daughter</source>
        <translation>継娘</translation>
    </message>
    <message id="KinshipStepChildNeutral">
        <source>step-child</source>
        <translation>継子</translation>
    </message>
    <message id="KinshipParentInLawMale">
        <source>father-in-law</source>
        <translation>義父</translation>
    </message>
    <message id="KinshipParentInLawFemale">
        <source>mother-in-law</source>
        <translation>義母</translation>
    </message>
    <message id="KinshipParentInLawNeutral">
        <source>parent-in-law</source>
        <translation>義理の親</translation>
    </message>
    <message id="KinshipChildInLawMale">
        <source>son-in-law</source>
        <translation>義理の息子</translation>
    </message>
    <message id="KinshipChildInLawFemale">
        <source>daughter-in-law</source>
        <translation>義理の娘</translation>
    </message>
    <message id="KinshipChildInLawNeutral">
        <source>child-in-law</source>
        <translation>義理の子</translation>
    </message>
    <message id="KinshipSiblingInLawMale">
        <source>brother-in-law</source>
        <translation>義理の兄弟</translation>
    </message>
    <message id="KinshipSiblingInLawFemale">
        <source>sister-in-law</source>
        <translation>義理の姉妹</translation>
    </message>
    <message id="KinshipSiblingInLawNeutral">
        <source>sibling-in-law</source>
        <translation>義理のきょうだい</translation>
    </message>
    <message id="KinshipCousin1">
        <source>first cousin</source>
        <translation>いとこ</translation>
    </message>
    <message id="KinshipCousin2">
        <source>second cousin</source>
        <translation>はとこ</translation>
    </message>
    <message id="KinshipCousin3">
        <source>third cousin</source>
        <translation>みいとこ</translation>
    </message>
    <message id="KinshipRemovedUp1">
        <source>%1 once removed</source>
        <translation>親の%1</translation>
    </message>
    <message id="KinshipRemovedUp2">
        <source>%1 twice removed</source>
        <translation>祖父母の%1</translation>
    </message>
    <message id="KinshipRemovedUp3">
        <source>%1 three times removed</source>
        <translation>曾祖父母の%1</translation>
    </message>
    <message id="KinshipRemovedDown1">
        <source>%1 once removed</source>
        <translation>%1の子</translation>
    </message>
    <message id="KinshipRemovedDown2">
        <source>%1 twice removed</source>
        <translation>%1の孫</translation>
    </message>
    <message id="KinshipRemovedDown3">
        <source>%1 three times removed</source>
        <translation>%1のひ孫</translation>
    </message>
    <message id="KinshipSentence">
        <source>%1 is %2&#x27;s %3.</source>
        <translation>%1は%2の%3です。</translation>
    </message>
    <message id="FindButton">
        <source>Find</source>
        <translation>検索</translation>
    </message>
    <message id="FindPlaceholder">
        <source>Find a person, relation or group</source>
        <translation>人物・関係・グループを検索</translation>
    </message>
    <message id="FindCount">
        <source>%1 of %2</source>
        <translation>%1/%2件</translation>
    </message>
    <message id="FindNoMatch">
        <source>No match</source>
        <translation>見つかりません</translation>
    </message>
    <message id="FindConnection">
        <source>Find the connection</source>
        <translation>つながりを探す</translation>
    </message>
    <message id="ConnectionSelectFirst">
        <source>Select a person first, then choose Find the connection.</source>
        <translation>先に人物を選んでから「つながりを探す」を選んでください。</translation>
    </message>
    <message id="ConnectionPickSecond">
        <source>Now tap the other person.</source>
        <translation>もう一人の人物をタップしてください。</translation>
    </message>
    <message id="ConnectionNone">
        <source>These two persons are not connected.</source>
        <translation>この2人はつながっていません。</translation>
    </message>
    <message id="PublishPreviewTitle">
        <source>Publish to the gallery</source>
        <translation>ギャラリーに公開</translation>
    </message>
    <message id="PublishPreviewRow">
        <source>In the gallery list</source>
        <translation>ギャラリーの一覧</translation>
    </message>
    <message id="PublishPreviewViewer">
        <source>In the viewer</source>
        <translation>ビューアー</translation>
    </message>
    <message id="PublishHidePrivate">
        <source>Hide private details</source>
        <translation>個人的な情報を隠す</translation>
    </message>
    <message id="PublishInitials">
        <source>Names as initials</source>
        <translation>名前をイニシャルにする</translation>
    </message>
    <message id="PublishDownloadHidden">
        <source>A downloader gets this diagram without memos and nicknames, and with every photo blurred.</source>
        <translation>ダウンロードした人には、メモとニックネームを除き、写真をすべてぼかした図が届きます。</translation>
    </message>
    <message id="PublishDownloadWhole">
        <source>A downloader gets the whole diagram, memos, nicknames and photos included.</source>
        <translation>ダウンロードした人には、メモ・ニックネーム・写真を含む図がそのまま届きます。</translation>
    </message>
    <message id="PublishDownloadInitials">
        <source>Names are shown as initials.</source>
        <translation>名前はイニシャルで表示されます。</translation>
    </message>
    <message id="PublishPreviewPublish">
        <source>Publish</source>
        <translation>公開する</translation>
    </message>
    <message id="PublishPreviewCancel">
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message id="CopyLink">
        <source>Copy link</source>
        <translation>リンクをコピー</translation>
    </message>
    <message id="MessageLinkCopied">
        <source>The link to this publication is copied:
%1</source>
        <translation>この公開のリンクをコピーしました：%1</translation>
    </message>
    <message id="GalleryOrderOldest">
        <source>Oldest first</source>
        <translation>古い順</translation>
    </message>
    <message id="GalleryOrderNewest">
        <source>Newest first</source>
        <translation>新しい順</translation>
    </message>
    <message id="PublishDownloadJoin">
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
</context>
</TS>
