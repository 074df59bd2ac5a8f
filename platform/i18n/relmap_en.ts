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
    <message id="Fit">
        <source>Fit</source>
        <translation>Fit</translation>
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
    <message id="EditButton">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="Loading">
        <source>Loading…</source>
        <translation>Loading…</translation>
    </message>
    <message id="ColorPickerTitle">
        <source>Choose a colour</source>
        <translation>Choose a colour</translation>
    </message>
    <message id="ColorPalette0">
        <source>Soft and bright</source>
        <translation>Soft and bright</translation>
    </message>
    <message id="ColorPalette1">
        <source>Flat colours 1</source>
        <translation>Flat colours 1</translation>
    </message>
    <message id="ColorPalette2">
        <source>Flat colours 2</source>
        <translation>Flat colours 2</translation>
    </message>
    <message id="ColorPalette3">
        <source>Red and pink</source>
        <translation>Red and pink</translation>
    </message>
    <message id="ColorPalette4">
        <source>Purple</source>
        <translation>Purple</translation>
    </message>
    <message id="ColorPalette5">
        <source>Blue and light blue</source>
        <translation>Blue and light blue</translation>
    </message>
    <message id="ColorPalette6">
        <source>Green and light green</source>
        <translation>Green and light green</translation>
    </message>
    <message id="ColorPalette7">
        <source>Yellow and amber</source>
        <translation>Yellow and amber</translation>
    </message>
    <message id="ColorPalette8">
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message id="ColorPalette9">
        <source>Cyan and teal</source>
        <translation>Cyan and teal</translation>
    </message>
    <message id="ColorPalette10">
        <source>Indigo and lime</source>
        <translation>Indigo and lime</translation>
    </message>
    <message id="ColorPalette11">
        <source>Brown and grey</source>
        <translation>Brown and grey</translation>
    </message>
    <message id="ColorClear">
        <source>Clear (transparent)</source>
        <translation>Clear (transparent)</translation>
    </message>
    <message id="DialogDone">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="IconPickerTitle">
        <source>Choose an icon</source>
        <translation>Choose an icon</translation>
    </message>
    <message id="PersonListTitle">
        <source>Persons</source>
        <translation>Persons</translation>
    </message>
    <message id="PersonListFilter">
        <source>Find by name</source>
        <translation>Find by name</translation>
    </message>
    <message id="PersonListEmpty">
        <source>This diagram has no persons yet.</source>
        <translation>This diagram has no persons yet.</translation>
    </message>
    <message id="PersonListNoMatch">
        <source>No person has that in their name.</source>
        <translation>No person has that in their name.</translation>
    </message>
    <message id="ArrowNothing">
        <source>No arrow</source>
        <translation>No arrow</translation>
    </message>
    <message id="ArrowStart">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="ArrowEnd">
        <source>End</source>
        <translation>End</translation>
    </message>
    <message id="ArrowBoth">
        <source>Both</source>
        <translation>Both</translation>
    </message>
    <message id="HelpPrev">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="HelpNext">
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message id="HelpTitle1">
        <source>Welcome to your diagram</source>
        <translation>Welcome to your diagram</translation>
    </message>
    <message id="HelpBody1">
        <source>A diagram is made of persons, relations and groups on a large canvas. These pages show how to work with them. Open them again any time with Help in the ≡ menu at the top.</source>
        <translation>A diagram is made of persons, relations and groups on a large canvas. These pages show how to work with them. Open them again any time with Help in the ≡ menu at the top.</translation>
    </message>
    <message id="HelpTitle2">
        <source>Select and move</source>
        <translation>Select and move</translation>
    </message>
    <message id="HelpBody2">
        <source>Tap a person, relation or group to select it: it comes to the front with an outline. Drag a selected person or relation to move it, and its lines follow. Tap the empty canvas to show or hide the menus.</source>
        <translation>Tap a person, relation or group to select it: it comes to the front with an outline. Drag a selected person or relation to move it, and its lines follow. Tap the empty canvas to show or hide the menus.</translation>
    </message>
    <message id="HelpTitle3">
        <source>Zoom and look around</source>
        <translation>Zoom and look around</translation>
    </message>
    <message id="HelpBody3">
        <source>Spread or pinch two fingers to zoom, or use the slider in the menu at the bottom. Drag with a second finger (or the right mouse button) to move the canvas. 1:1 brings it back to the middle at full size.</source>
        <translation>Spread or pinch two fingers to zoom, or use the slider in the menu at the bottom. Drag with a second finger (or the right mouse button) to move the canvas. 1:1 brings it back to the middle at full size.</translation>
    </message>
    <message id="HelpTitle4">
        <source>Persons</source>
        <translation>Persons</translation>
    </message>
    <message id="HelpBody4">
        <source>Tap the empty canvas, then the new person button in the menu at the bottom. Give the person a name, a photo or one of the built-in icons, and colours. A selected node shows a pencil to edit it and a cross to delete it.</source>
        <translation>Tap the empty canvas, then the new person button in the menu at the bottom. Give the person a name, a photo or one of the built-in icons, and colours. A selected node shows a pencil to edit it and a cross to delete it.</translation>
    </message>
    <message id="HelpTitle5">
        <source>Relations and groups</source>
        <translation>Relations and groups</translation>
    </message>
    <message id="HelpBody5">
        <source>A relation is a label joined by lines to the persons it ties, such as friends or colleagues: tick its persons in the list. A group draws a frame round the persons you tick, such as a family or a class.</source>
        <translation>A relation is a label joined by lines to the persons it ties, such as friends or colleagues: tick its persons in the list. A group draws a frame round the persons you tick, such as a family or a class.</translation>
    </message>
    <message id="HelpTitle6">
        <source>Saving and sharing</source>
        <translation>Saving and sharing</translation>
    </message>
    <message id="HelpBody6">
        <source>Your diagram saves itself every 30 seconds and when you go back to the list. The ≡ menu at the top holds sharing it as a picture, backing it up and publishing it to the gallery.</source>
        <translation>Your diagram saves itself every 30 seconds and when you go back to the list. The ≡ menu at the top holds sharing it as a picture, backing it up and publishing it to the gallery.</translation>
    </message>
    <message id="AccountTitle">
        <source>Account</source>
        <translation>Account</translation>
    </message>
    <message id="MenuUserBackup">
        <source>My backups</source>
        <translation>My backups</translation>
    </message>
    <message id="Close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="SignInTitle">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="SignInNote">
        <source>Sign in to back up your diagrams and publish them to the gallery.</source>
        <translation>Sign in to back up your diagrams and publish them to the gallery.</translation>
    </message>
    <message id="MailAddress">
        <source>E-mail address</source>
        <translation>E-mail address</translation>
    </message>
    <message id="Password">
        <source>Password</source>
        <translation>Password</translation>
    </message>
    <message id="SignIn">
        <source>Sign in</source>
        <translation>Sign in</translation>
    </message>
    <message id="MessageAccountsUnavailable">
        <source>Accounts are not available yet.</source>
        <translation>Accounts are not available yet.</translation>
    </message>
    <message id="ItemDelete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="ItemCopy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="ItemDownload">
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message id="MessageLinkRefused">
        <source>Only web addresses (http or https) can be opened.</source>
        <translation>Only web addresses (http or https) can be opened.</translation>
    </message>
    <message id="MessageRequestRate">
        <source>Enjoying the app? Please rate it in the store.</source>
        <translation>Enjoying the app? Please rate it in the store.</translation>
    </message>
    <message id="RateOk">
        <source>Rate now</source>
        <translation>Rate now</translation>
    </message>
    <message id="RateCancel">
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message id="ItemCategoryPrivate">
        <source>Private</source>
        <translation>Private</translation>
    </message>
    <message id="ItemCategoryGeneral">
        <source>General</source>
        <translation>General</translation>
    </message>
    <message id="ItemCategoryMovieTV">
        <source>Movie / TV</source>
        <translation>Movie / TV</translation>
    </message>
    <message id="ItemCategoryNovel">
        <source>Novel</source>
        <translation>Novel</translation>
    </message>
    <message id="ItemCategoryComicAnimation">
        <source>Comic / Anime</source>
        <translation>Comic / Anime</translation>
    </message>
    <message id="ItemCategoryOther">
        <source>Other</source>
        <translation>Other</translation>
    </message>
    <message id="MessageCopy">
        <source>Make a copy of this diagram?</source>
        <translation>Make a copy of this diagram?</translation>
    </message>
    <message id="yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="no">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="addNew">
        <source>Add as new</source>
        <translation>Add as new</translation>
    </message>
    <message id="overwrite">
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message id="cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="MessageDownloadBackup">
        <source>Restore this backup as a new diagram, or overwrite the diagram on this device?</source>
        <translation>Restore this backup as a new diagram, or overwrite the diagram on this device?</translation>
    </message>
    <message id="MessageDownloadPublish">
        <source>Download this diagram to your device?</source>
        <translation>Download this diagram to your device?</translation>
    </message>
    <message id="MessageFailedDeleteDiagram">
        <source>The diagram could not be deleted.</source>
        <translation>The diagram could not be deleted.</translation>
    </message>
    <message id="AutoSaving">
        <source>Saving…</source>
        <translation>Saving…</translation>
    </message>
    <message id="Share">
        <source>Share</source>
        <translation>Share</translation>
    </message>
    <message id="CloudBackup">
        <source>Back up</source>
        <translation>Back up</translation>
    </message>
    <message id="Publish">
        <source>Publish</source>
        <translation>Publish</translation>
    </message>
    <message id="Link">
        <source>Website</source>
        <translation>Website</translation>
    </message>
    <message id="AppReview">
        <source>Rate the app</source>
        <translation>Rate the app</translation>
    </message>
    <message id="Help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="Inquiry">
        <source>Contact us</source>
        <translation>Contact us</translation>
    </message>
    <message id="MessagePleaseLogin">
        <source>Please sign in first.</source>
        <translation>Please sign in first.</translation>
    </message>
    <message id="MessageBackup">
        <source>Back up this diagram to your account?</source>
        <translation>Back up this diagram to your account?</translation>
    </message>
    <message id="MessagePublish">
        <source>Publish this diagram to the gallery?</source>
        <translation>Publish this diagram to the gallery?</translation>
    </message>
    <message id="ErrorPictureTooLarge">
        <source>The diagram is too large for one picture (%1 × %2 pixels; at most 16,384 wide and 256 megapixels). Make the canvas smaller in the diagram settings.</source>
        <translation>The diagram is too large for one picture (%1 × %2 pixels; at most 16,384 wide and 256 megapixels). Make the canvas smaller in the diagram settings.</translation>
    </message>
    <message id="ErrorPictureEmpty">
        <source>There is no canvas to make a picture of.</source>
        <translation>There is no canvas to make a picture of.</translation>
    </message>
    <message id="ErrorPictureNoDiagram">
        <source>No diagram is open to make a picture of.</source>
        <translation>No diagram is open to make a picture of.</translation>
    </message>
    <message id="ErrorSaveImage">
        <source>The picture could not be saved as %1 (%2). The earlier picture is kept.</source>
        <translation>The picture could not be saved as %1 (%2). The earlier picture is kept.</translation>
    </message>
    <message id="ErrorShareWrite">
        <source>%1 could not be written: %2</source>
        <translation>%1 could not be written: %2</translation>
    </message>
    <message id="SharePanelTitle">
        <source>Share the diagram</source>
        <translation>Share the diagram</translation>
    </message>
    <message id="SharePreparing">
        <source>Preparing the picture…</source>
        <translation>Preparing the picture…</translation>
    </message>
    <message id="ShareSaveAs">
        <source>Save as…</source>
        <translation>Save as…</translation>
    </message>
    <message id="ShareCopy">
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message id="ShareOpen">
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message id="ShareSaveDiagram">
        <source>Save diagram file</source>
        <translation>Save diagram file</translation>
    </message>
    <message id="ShareClose">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="ShareCopied">
        <source>The picture is on the clipboard.</source>
        <translation>The picture is on the clipboard.</translation>
    </message>
    <message id="ShareCopyFailed">
        <source>The picture could not be put on the clipboard.</source>
        <translation>The picture could not be put on the clipboard.</translation>
    </message>
    <message id="ShareOpenFailed">
        <source>The picture could not be opened with the system's viewer.</source>
        <translation>The picture could not be opened with the system's viewer.</translation>
    </message>
    <message id="ShareSaved">
        <source>Saved as %1</source>
        <translation>Saved as %1</translation>
    </message>
    <message id="ShareFormatUnknown">
        <source>Choose a file name ending in .png, .svg or .pdf.</source>
        <translation>Choose a file name ending in .png, .svg or .pdf.</translation>
    </message>
    <message id="ShareSaveAsTitle">
        <source>Save the picture</source>
        <translation>Save the picture</translation>
    </message>
    <message id="ShareSaveDiagramTitle">
        <source>Save the diagram</source>
        <translation>Save the diagram</translation>
    </message>
    <message id="ShareFilters">
        <source>PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)</source>
        <translation>PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)</translation>
    </message>
    <message id="ShareDiagramFilter">
        <source>relmap diagram (*.json);;GEDCOM family tree (*.ged)</source>
        <translation>relmap diagram (*.json);;GEDCOM family tree (*.ged)</translation>
    </message>
    <message id="ShareNothingStored">
        <source>The diagram has not been saved yet, so there is no file to write.</source>
        <translation>The diagram has not been saved yet, so there is no file to write.</translation>
    </message>
    <message id="GedcomMemoBorn">
        <source>Born: %1</source>
        <translation>Born: %1</translation>
    </message>
    <message id="GedcomMemoDied">
        <source>Died: %1</source>
        <translation>Died: %1</translation>
    </message>
    <message id="GedcomMemoAlsoMarried">
        <source>Also married to: %1</source>
        <translation>Also married to: %1</translation>
    </message>
    <message id="ErrorImport">
        <source>The file could not be imported: %1</source>
        <translation>The file could not be imported: %1</translation>
    </message>
    <message id="ImportSkipped">
        <source>The diagram was imported; %1 damaged parts of the file were left out.</source>
        <translation>The diagram was imported; %1 damaged parts of the file were left out.</translation>
    </message>
    <message id="ImportProgress">
        <source>Importing %1…</source>
        <translation>Importing %1…</translation>
    </message>
    <message id="ImportButton">
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message id="ImportTitle">
        <source>Import a family tree or a diagram</source>
        <translation>Import a family tree or a diagram</translation>
    </message>
    <message id="ImportFilters">
        <source>Family trees and diagrams (*.ged *.json);;GEDCOM family tree (*.ged);;relmap diagram (*.json)</source>
        <translation>Family trees and diagrams (*.ged *.json);;GEDCOM family tree (*.ged);;relmap diagram (*.json)</translation>
    </message>
    <message id="MessageFailedLogin">
        <source>The sign-in did not go through. Check the connection and try again.</source>
        <translation>The sign-in did not go through. Check the connection and try again.</translation>
    </message>
    <message id="MessageFailedLoginByInput">
        <source>The e-mail address or the password is not accepted.</source>
        <translation>The e-mail address or the password is not accepted.</translation>
    </message>
    <message id="MessageNotUserID">
        <source>Enter your e-mail address.</source>
        <translation>Enter your e-mail address.</translation>
    </message>
    <message id="MessageNotPassword">
        <source>Enter a password.</source>
        <translation>Enter a password.</translation>
    </message>
    <message id="MessageNotSamePassword">
        <source>The password and its confirmation differ.</source>
        <translation>The password and its confirmation differ.</translation>
    </message>
    <message id="MessageNotUserName">
        <source>Enter a display name.</source>
        <translation>Enter a display name.</translation>
    </message>
    <message id="MessageFailedUpdate">
        <source>The change was not saved. </source>
        <translation>The change was not saved. </translation>
    </message>
    <message id="MessageSendPasswordResetEmail">
        <source>A mail to reset your password is on its way.</source>
        <translation>A mail to reset your password is on its way.</translation>
    </message>
    <message id="MessageConfirmCreateUser">
        <source>Create an account with this e-mail address?</source>
        <translation>Create an account with this e-mail address?</translation>
    </message>
    <message id="MessageConfirmDeleteUser">
        <source>Delete your account?</source>
        <translation>Delete your account?</translation>
    </message>
    <message id="MessageConfirmDeleteUserMore">
        <source>The account cannot be restored. Delete it anyway?</source>
        <translation>The account cannot be restored. Delete it anyway?</translation>
    </message>
    <message id="MessageDeleteUserData">
        <source>Also delete your backups and the diagrams you published?</source>
        <translation>Also delete your backups and the diagrams you published?</translation>
    </message>
    <message id="DeleteUserDataToo">
        <source>Delete them too</source>
        <translation>Delete them too</translation>
    </message>
    <message id="KeepUserData">
        <source>Keep them</source>
        <translation>Keep them</translation>
    </message>
    <message id="MessageSessionEnded">
        <source>You have been signed out. Please sign in again.</source>
        <translation>You have been signed out. Please sign in again.</translation>
    </message>
    <message id="EditUser">
        <source>Edit account</source>
        <translation>Edit account</translation>
    </message>
    <message id="Logout">
        <source>Sign out</source>
        <translation>Sign out</translation>
    </message>
    <message id="DeleteUser">
        <source>Delete account</source>
        <translation>Delete account</translation>
    </message>
    <message id="ForgetPassword">
        <source>Forgot your password?</source>
        <translation>Forgot your password?</translation>
    </message>
    <message id="GenerateUser">
        <source>Create account</source>
        <translation>Create account</translation>
    </message>
    <message id="TitleGenerateUser">
        <source>New account</source>
        <translation>New account</translation>
    </message>
    <message id="TitleEditUser">
        <source>Your account</source>
        <translation>Your account</translation>
    </message>
    <message id="UserName">
        <source>Display name</source>
        <translation>Display name</translation>
    </message>
    <message id="NewPasswordOptional">
        <source>New password (leave empty to keep)</source>
        <translation>New password (leave empty to keep)</translation>
    </message>
    <message id="ConfirmPassword">
        <source>Confirm password</source>
        <translation>Confirm password</translation>
    </message>
    <message id="GenerateUserNote">
        <source>A mail to confirm your address is sent after the account is made.</source>
        <translation>A mail to confirm your address is sent after the account is made.</translation>
    </message>
    <message id="EditUserNote">
        <source>Each change is saved on its own.</source>
        <translation>Each change is saved on its own.</translation>
    </message>
    <message id="SaveUser">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="MessageCloudOffline">
        <source>No connection to the server. Check the network and try again.</source>
        <translation>No connection to the server. Check the network and try again.</translation>
    </message>
    <message id="MessageCloudTimeout">
        <source>The server did not answer in time. Try again later.</source>
        <translation>The server did not answer in time. Try again later.</translation>
    </message>
    <message id="MessageCloudTooLarge">
        <source>The server's answer is too large to take.</source>
        <translation>The server's answer is too large to take.</translation>
    </message>
    <message id="MessageCloudDenied">
        <source>The server refused the request.</source>
        <translation>The server refused the request.</translation>
    </message>
    <message id="MessageCloudFailed">
        <source>The server could not carry out the request.</source>
        <translation>The server could not carry out the request.</translation>
    </message>
    <message id="MessageCloudQuotaFull">
        <source>The account's storage on the server is full. Delete backups or publications to make room, then try again.</source>
        <translation>The account's storage on the server is full. Delete backups or publications to make room, then try again.</translation>
    </message>
    <message id="MessageCloudBadAnswer">
        <source>The server's answer cannot be read. Nothing was changed.</source>
        <translation>The server's answer cannot be read. Nothing was changed.</translation>
    </message>
    <message id="MessageCloudNotFound">
        <source>This diagram is no longer on the server.</source>
        <translation>This diagram is no longer on the server.</translation>
    </message>
    <message id="MessageCloudBadDiagram">
        <source>This diagram cannot be uploaded: its content cannot be read.</source>
        <translation>This diagram cannot be uploaded: its content cannot be read.</translation>
    </message>
    <message id="GalleryUserBackupTitle">
        <source>Backups</source>
        <translation>Backups</translation>
    </message>
    <message id="GalleryEmpty">
        <source>Nothing has been published yet.</source>
        <translation>Nothing has been published yet.</translation>
    </message>
    <message id="BackupEmpty">
        <source>You have no backups yet.</source>
        <translation>You have no backups yet.</translation>
    </message>
    <message id="OpenLink">
        <source>Open link</source>
        <translation>Open link</translation>
    </message>
    <message id="MessageBackupDone">
        <source>The diagram is backed up to your account.</source>
        <translation>The diagram is backed up to your account.</translation>
    </message>
    <message id="MessagePublishDone">
        <source>The diagram is published in the gallery.</source>
        <translation>The diagram is published in the gallery.</translation>
    </message>
    <message id="SelectImage">
        <source>Select Image</source>
        <translation>Select Image</translation>
    </message>
    <message id="PictureFiles">
        <source>PNG and JPEG pictures</source>
        <translation>PNG and JPEG pictures</translation>
    </message>
    <message id="CropTitle">
        <source>Crop the picture</source>
        <translation>Crop the picture</translation>
    </message>
    <message id="CropHint">
        <source>Drag the frame to move it and its corners to resize it; pinch or scroll to zoom.</source>
        <translation>Drag the frame to move it and its corners to resize it; pinch or scroll to zoom.</translation>
    </message>
    <message id="MessagePictureUnreadable">
        <source>The picture could not be read. Choose a PNG or JPEG picture of at most 8192 pixels a side.</source>
        <translation>The picture could not be read. Choose a PNG or JPEG picture of at most 8192 pixels a side.</translation>
    </message>
    <message id="MenuPersonNew">
        <source>New person</source>
        <translation>New person</translation>
    </message>
    <message id="MenuRelationNew">
        <source>New relation</source>
        <translation>New relation</translation>
    </message>
    <message id="MenuGroupNew">
        <source>New group</source>
        <translation>New group</translation>
    </message>
    <message id="MenuBackground">
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message id="MenuConfigDiagram">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="MenuArrange">
        <source>Arrange</source>
        <translation>Arrange</translation>
    </message>
    <message id="DialogPersonTitle">
        <source>Person</source>
        <translation>Person</translation>
    </message>
    <message id="DialogRelationTitle">
        <source>Relation</source>
        <translation>Relation</translation>
    </message>
    <message id="DialogGroupTitle">
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message id="DialogName">
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message id="MessageNameRequired">
        <source>Please enter a name.</source>
        <translation>Please enter a name.</translation>
    </message>
    <message id="SettingsHeading">
        <source>Diagram settings</source>
        <translation>Diagram settings</translation>
    </message>
    <message id="SettingsTitle">
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message id="SettingsDetail">
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message id="SettingsLink">
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message id="SettingsCategory">
        <source>Category</source>
        <translation>Category</translation>
    </message>
    <message id="SettingsCanvasSize">
        <source>Canvas size</source>
        <translation>Canvas size</translation>
    </message>
    <message id="SettingsWidth">
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message id="SettingsHeight">
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message id="SettingsImageResolution">
        <source>Picture size</source>
        <translation>Picture size</translation>
    </message>
    <message id="SettingsMode">
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message id="Castorweb">
        <source>Correlation diagram</source>
        <translation>Correlation diagram</translation>
    </message>
    <message id="FamilyTree">
        <source>Family tree</source>
        <translation>Family tree</translation>
    </message>
    <message id="SettingsTreeLines">
        <source>Family tree lines</source>
        <translation>Family tree lines</translation>
    </message>
    <message id="SettingsLineColor">
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message id="SettingsLineType">
        <source>Line style</source>
        <translation>Line style</translation>
    </message>
    <message id="SettingsLineWidth">
        <source>Line width</source>
        <translation>Line width</translation>
    </message>
    <message id="LineTypeStraight">
        <source>Solid</source>
        <translation>Solid</translation>
    </message>
    <message id="LineTypeDash">
        <source>Dashed</source>
        <translation>Dashed</translation>
    </message>
    <message id="LineTypeDash2">
        <source>Dotted</source>
        <translation>Dotted</translation>
    </message>
    <message id="SettingsDefaultTemplate">
        <source>Look of new persons</source>
        <translation>Look of new persons</translation>
    </message>
    <message id="SettingsTemplate1">
        <source>White box</source>
        <translation>White box</translation>
    </message>
    <message id="SettingsTemplate2">
        <source>Clear circle</source>
        <translation>Clear circle</translation>
    </message>
    <message id="SettingsTemplate3">
        <source>Clear box</source>
        <translation>Clear box</translation>
    </message>
    <message id="MessageImageResolutionExplanation">
        <source>Pictures put into persons, relations and groups are stored at this size: 128, 256, 384 or 512 pixels a side. Smaller pictures keep the diagram light. Lowering the size shrinks the pictures already in the diagram when you close this dialog.</source>
        <translation>Pictures put into persons, relations and groups are stored at this size: 128, 256, 384 or 512 pixels a side. Smaller pictures keep the diagram light. Lowering the size shrinks the pictures already in the diagram when you close this dialog.</translation>
    </message>
    <message id="MessageDefaultTemplateExplanation">
        <source>New persons start with this look: a white box, a clear circle or a clear box. You can change each person's look in its own dialog.</source>
        <translation>New persons start with this look: a white box, a clear circle or a clear box. You can change each person's look in its own dialog.</translation>
    </message>
    <message id="BackgroundTitle">
        <source>Background</source>
        <translation>Background</translation>
    </message>
    <message id="BackgroundColor">
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message id="BackgroundPhoto">
        <source>Photo…</source>
        <translation>Photo…</translation>
    </message>
    <message id="BackgroundBuiltIn">
        <source>Built-in…</source>
        <translation>Built-in…</translation>
    </message>
    <message id="BackgroundRotate">
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message id="BackgroundFitCanvas">
        <source>Fit to canvas</source>
        <translation>Fit to canvas</translation>
    </message>
    <message id="BackgroundClear">
        <source>Remove picture</source>
        <translation>Remove picture</translation>
    </message>
    <message id="BackgroundAlpha">
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message id="BackgroundRepeat">
        <source>Repeat picture</source>
        <translation>Repeat picture</translation>
    </message>
    <message id="BackgroundMarginPrint">
        <source>Print margin</source>
        <translation>Print margin</translation>
    </message>
    <message id="MessageMarginPrintExplanation">
        <source>When on, the shared picture shows the whole canvas with its background. When off, it is cut to the persons, relations and groups with a small margin.</source>
        <translation>When on, the shared picture shows the whole canvas with its background. When off, it is cut to the persons, relations and groups with a small margin.</translation>
    </message>
    <message id="BackgroundOtherTitle">
        <source>Built-in backgrounds</source>
        <translation>Built-in backgrounds</translation>
    </message>
    <message id="BackgroundSheets">
        <source>Pictures</source>
        <translation>Pictures</translation>
    </message>
    <message id="BackgroundPatterns">
        <source>Patterns</source>
        <translation>Patterns</translation>
    </message>
    <message id="BackgroundNothing">
        <source>Nothing</source>
        <translation>Nothing</translation>
    </message>
    <message id="LinkDialogPicture">
        <source>Picture</source>
        <translation>Picture</translation>
    </message>
    <message id="LinkDialogPhoto">
        <source>Photo…</source>
        <translation>Photo…</translation>
    </message>
    <message id="LinkDialogIcon">
        <source>Icon…</source>
        <translation>Icon…</translation>
    </message>
    <message id="LinkDialogShape">
        <source>Shape</source>
        <translation>Shape</translation>
    </message>
    <message id="ShapeRectangle">
        <source>Rounded</source>
        <translation>Rounded</translation>
    </message>
    <message id="ShapeSquare">
        <source>Square</source>
        <translation>Square</translation>
    </message>
    <message id="ShapeCircle">
        <source>Circle</source>
        <translation>Circle</translation>
    </message>
    <message id="ShapeTriangle">
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message id="ShapeDiamond">
        <source>Diamond</source>
        <translation>Diamond</translation>
    </message>
    <message id="ShapePentagon">
        <source>Pentagon</source>
        <translation>Pentagon</translation>
    </message>
    <message id="ShapeHexagon">
        <source>Hexagon</source>
        <translation>Hexagon</translation>
    </message>
    <message id="ShapeStar">
        <source>Star</source>
        <translation>Star</translation>
    </message>
    <message id="LinkDialogDisplayType">
        <source>Show</source>
        <translation>Show</translation>
    </message>
    <message id="DisplayStringHorizontal">
        <source>Name across</source>
        <translation>Name across</translation>
    </message>
    <message id="DisplayStringVertical">
        <source>Name down</source>
        <translation>Name down</translation>
    </message>
    <message id="DisplayImageOnly">
        <source>Picture only</source>
        <translation>Picture only</translation>
    </message>
    <message id="DisplayImageAndString">
        <source>Picture, then name</source>
        <translation>Picture, then name</translation>
    </message>
    <message id="DisplayStringAndImage">
        <source>Name, then picture</source>
        <translation>Name, then picture</translation>
    </message>
    <message id="LinkDialogSize">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="LinkDialogLabelColors">
        <source>Label colours</source>
        <translation>Label colours</translation>
    </message>
    <message id="LinkDialogFrame">
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message id="LinkDialogLines">
        <source>Lines</source>
        <translation>Lines</translation>
    </message>
    <message id="LinkDialogArrow">
        <source>Arrow</source>
        <translation>Arrow</translation>
    </message>
    <message id="LinkDialogEachArrow">
        <source>Arrow for each person</source>
        <translation>Arrow for each person</translation>
    </message>
    <message id="LinkDialogGroupArea">
        <source>Area colour</source>
        <translation>Area colour</translation>
    </message>
    <message id="PersonNickname">
        <source>Nickname</source>
        <translation>Nickname</translation>
    </message>
    <message id="PersonMemo">
        <source>Memo</source>
        <translation>Memo</translation>
    </message>
    <message id="PersonIcon">
        <source>Icon</source>
        <translation>Icon</translation>
    </message>
    <message id="PersonRotate">
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message id="PersonClear">
        <source>Remove</source>
        <translation>Remove</translation>
    </message>
    <message id="PersonShape">
        <source>Picture shape</source>
        <translation>Picture shape</translation>
    </message>
    <message id="PersonDisplay">
        <source>Display</source>
        <translation>Display</translation>
    </message>
    <message id="DisplayTextHorizontal">
        <source>Name across</source>
        <translation>Name across</translation>
    </message>
    <message id="DisplayTextVertical">
        <source>Name down</source>
        <translation>Name down</translation>
    </message>
    <message id="DisplayNameAndImage">
        <source>Name and picture</source>
        <translation>Name and picture</translation>
    </message>
    <message id="PersonSize">
        <source>Size</source>
        <translation>Size</translation>
    </message>
    <message id="PersonColors">
        <source>Colours</source>
        <translation>Colours</translation>
    </message>
    <message id="PersonBackColor">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="PersonForeColor">
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message id="PersonFrame">
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message id="PersonSpouse">
        <source>Spouse</source>
        <translation>Spouse</translation>
    </message>
    <message id="PersonFather">
        <source>Father</source>
        <translation>Father</translation>
    </message>
    <message id="PersonMother">
        <source>Mother</source>
        <translation>Mother</translation>
    </message>
    <message id="ItemSpouse">
        <source>(no spouse)</source>
        <translation>(no spouse)</translation>
    </message>
    <message id="ItemFather">
        <source>(no father)</source>
        <translation>(no father)</translation>
    </message>
    <message id="ItemMother">
        <source>(no mother)</source>
        <translation>(no mother)</translation>
    </message>
    <message id="PersonDelete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="DropdownFilter">
        <source>Type to narrow</source>
        <translation>Type to narrow</translation>
    </message>
    <message id="DropdownNoMatch">
        <source>No one matches</source>
        <translation>No one matches</translation>
    </message>
    <message id="AdRateTitle">
        <source>Enjoying relmap?</source>
        <translation>Enjoying relmap?</translation>
    </message>
    <message id="AdRateBody">
        <source>A short review helps others find the app and keeps it growing.</source>
        <translation>A short review helps others find the app and keeps it growing.</translation>
    </message>
    <message id="AdRateAction">
        <source>Rate this app</source>
        <translation>Rate this app</translation>
    </message>
    <message id="AdTipTitle">
        <source>Tip of the day</source>
        <translation>Tip of the day</translation>
    </message>
    <message id="AdTipCanvas">
        <source>Tap an empty spot of the canvas to show or hide the menus, and pinch to zoom.</source>
        <translation>Tap an empty spot of the canvas to show or hide the menus, and pinch to zoom.</translation>
    </message>
    <message id="AdTipBackup">
        <source>Back up a diagram to your account to keep it safe when you change phones.</source>
        <translation>Back up a diagram to your account to keep it safe when you change phones.</translation>
    </message>
    <message id="AdTipAction">
        <source>Got it</source>
        <translation>Got it</translation>
    </message>
    <message id="AdBadge">
        <source>Ad</source>
        <translation>Ad</translation>
    </message>
    <message id="AdBadgeTest">
        <source>Test ad</source>
        <translation>Test ad</translation>
    </message>
    <message id="NoName">
        <source>(No Name)</source>
        <translation>(No Name)</translation>
    </message>
    <message id="VersionLabel">
        <source>Version.%1</source>
        <translation>Version.%1</translation>
    </message>
    <message id="YES">
        <source>YES</source>
        <translation>YES</translation>
    </message>
    <message id="NO">
        <source>NO</source>
        <translation>NO</translation>
    </message>
    <message id="ErrorImportUnreadable">
        <source>%1 could not be read.</source>
        <translation>%1 could not be read.</translation>
    </message>
    <message id="ErrorImportTooManyPersons">
        <source>%1 holds %2 persons, more than one diagram can store: about %3 persons like these fit.</source>
        <translation>%1 holds %2 persons, more than one diagram can store: about %3 persons like these fit.</translation>
    </message>
    <message id="ErrorImportTooLarge">
        <source>%1 is too large to import.</source>
        <translation>%1 is too large to import.</translation>
    </message>
    <message id="ErrorImportNotFamilyTree">
        <source>%1 is not a family-tree file (GEDCOM).</source>
        <translation>%1 is not a family-tree file (GEDCOM).</translation>
    </message>
    <message id="ErrorImportBadFamilyTree">
        <source>%1 is a family-tree file, but it is damaged or uses a character set that cannot be read.</source>
        <translation>%1 is a family-tree file, but it is damaged or uses a character set that cannot be read.</translation>
    </message>
    <message id="ErrorImportNotDiagram">
        <source>%1 is neither a relmap diagram nor a family-tree file.</source>
        <translation>%1 is neither a relmap diagram nor a family-tree file.</translation>
    </message>
    <message id="MessageDeleteDiagram">
        <source>Delete “%1” from this device? This cannot be undone.</source>
        <translation>Delete “%1” from this device? This cannot be undone.</translation>
    </message>
    <message id="MessageDeleteBackup">
        <source>Delete the backup “%1” from your account?</source>
        <translation>Delete the backup “%1” from your account?</translation>
    </message>
    <message id="MessageDeletePublished">
        <source>Remove “%1” from the gallery?</source>
        <translation>Remove “%1” from the gallery?</translation>
    </message>
    <message id="MessageDeletePerson">
        <source>Delete the person “%1” with their lines to others?</source>
        <translation>Delete the person “%1” with their lines to others?</translation>
    </message>
    <message id="MessageDeleteRelation">
        <source>Delete the relation “%1” with its lines?</source>
        <translation>Delete the relation “%1” with its lines?</translation>
    </message>
    <message id="MessageDeleteGroup">
        <source>Delete the group “%1”? The persons in it stay.</source>
        <translation>Delete the group “%1”? The persons in it stay.</translation>
    </message>
    <message id="CopyName">
        <source>%1 (copy)</source>
        <translation>%1 (copy)</translation>
    </message>
    <message id="ShareGedcomLoses">
        <source>A family-tree file (GEDCOM) keeps the persons with their names, families, memos and pictures, and relations between two persons. It cannot hold groups, relation arrows, colours, picture shapes or the canvas. Save as a family-tree file anyway?</source>
        <translation>A family-tree file (GEDCOM) keeps the persons with their names, families, memos and pictures, and relations between two persons. It cannot hold groups, relation arrows, colours, picture shapes or the canvas. Save as a family-tree file anyway?</translation>
    </message>
    <message id="ShareGedcomSave">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="SettingsLinkNotWeb">
        <source>Only http:// or https:// addresses open from the list.</source>
        <translation>Only http:// or https:// addresses open from the list.</translation>
    </message>
    <message id="MessageCloudUnconfirmed">
        <source>The server did not confirm the change, so it may not have been made. Try again.</source>
        <translation>The server did not confirm the change, so it may not have been made. Try again.</translation>
    </message>
    <message id="MessageGalleryUnreadable">
        <source>The rest of the list cannot be read: too many of its entries are damaged.</source>
        <translation>The rest of the list cannot be read: too many of its entries are damaged.</translation>
    </message>
    <message id="MessageAccountServiceFailed">
        <source>The account service failed to carry out the request. Try again later.</source>
        <translation>The account service failed to carry out the request. Try again later.</translation>
    </message>
    <message id="MessageFailedSendPasswordResetEmail">
        <source>The mail to reset your password could not be sent. Check the e-mail address and try again.</source>
        <translation>The mail to reset your password could not be sent. Check the e-mail address and try again.</translation>
    </message>
    <message id="TitleConfirmPassword">
        <source>Confirm your password</source>
        <translation>Confirm your password</translation>
    </message>
    <message id="MessageConfirmPasswordToDelete">
        <source>You signed in a while ago. Enter your password to delete your account.</source>
        <translation>You signed in a while ago. Enter your password to delete your account.</translation>
    </message>
    <message id="MessageSignInAgainToDelete">
        <source>Sign in again and then delete the account.</source>
        <translation>Sign in again and then delete the account.</translation>
    </message>
    <message id="MessageUserNotDeleted">
        <source>Your account was not deleted and you are still signed in.</source>
        <translation>Your account was not deleted and you are still signed in.</translation>
    </message>
    <message id="MessageUserDataNotDeleted">
        <source>Nothing was deleted: your account, backups and publications stay as they were.</source>
        <translation>Nothing was deleted: your account, backups and publications stay as they were.</translation>
    </message>
    <message id="MessageUserNotDeletedDataDeleted">
        <source>Your backups and publications were deleted, but your account was not; you are still signed in.</source>
        <translation>Your backups and publications were deleted, but your account was not; you are still signed in.</translation>
    </message>
    <message id="GalleryAuthor">
        <source>by %1</source>
        <translation>by %1</translation>
    </message>
    <message id="MessageConfirmPasswordToChange">
        <source>You signed in a while ago. Enter your current password to change your e-mail address or password.</source>
        <translation>You signed in a while ago. Enter your current password to change your e-mail address or password.</translation>
    </message>
    <message id="ConnectionNoName">
        <source>(no name)</source>
        <translation>(no name)</translation>
    </message>
    <message id="ConnectionFatherOf">
        <source>father of</source>
        <translation>father of</translation>
    </message>
    <message id="ConnectionMotherOf">
        <source>mother of</source>
        <translation>mother of</translation>
    </message>
    <message id="ConnectionChildOf">
        <source>child of</source>
        <translation>child of</translation>
    </message>
    <message id="ConnectionSonOf">
        <source>son of</source>
        <translation>son of</translation>
    </message>
    <message id="ConnectionDaughterOf">
        <source>daughter of</source>
        <translation>daughter of</translation>
    </message>
    <message id="ConnectionSpouseOf">
        <source>spouse of</source>
        <translation>spouse of</translation>
    </message>
    <message id="ConnectionRelationName">
        <source>%1 (relation)</source>
        <translation>%1 (relation)</translation>
    </message>
    <message id="ConnectionGroupName">
        <source>%1 (group)</source>
        <translation>%1 (group)</translation>
    </message>
    <message id="KinshipParentMale">
        <source>father</source>
        <translation>father</translation>
    </message>
    <message id="KinshipParentFemale">
        <source>mother</source>
        <translation>mother</translation>
    </message>
    <message id="KinshipParentNeutral">
        <source>parent</source>
        <translation>parent</translation>
    </message>
    <message id="KinshipGrandparentMale">
        <source>grandfather</source>
        <translation>grandfather</translation>
    </message>
    <message id="KinshipGrandparentFemale">
        <source>grandmother</source>
        <translation>grandmother</translation>
    </message>
    <message id="KinshipGrandparentNeutral">
        <source>grandparent</source>
        <translation>grandparent</translation>
    </message>
    <message id="KinshipGreatGrandparentMale">
        <source>great-grandfather</source>
        <translation>great-grandfather</translation>
    </message>
    <message id="KinshipGreatGrandparentFemale">
        <source>great-grandmother</source>
        <translation>great-grandmother</translation>
    </message>
    <message id="KinshipGreatGrandparentNeutral">
        <source>great-grandparent</source>
        <translation>great-grandparent</translation>
    </message>
    <message id="KinshipGreatGreatGrandparentMale">
        <source>great-great-grandfather</source>
        <translation>great-great-grandfather</translation>
    </message>
    <message id="KinshipGreatGreatGrandparentFemale">
        <source>great-great-grandmother</source>
        <translation>great-great-grandmother</translation>
    </message>
    <message id="KinshipGreatGreatGrandparentNeutral">
        <source>great-great-grandparent</source>
        <translation>great-great-grandparent</translation>
    </message>
    <message id="KinshipChildMale">
        <source>son</source>
        <translation>son</translation>
    </message>
    <message id="KinshipChildFemale">
        <source>daughter</source>
        <translation>daughter</translation>
    </message>
    <message id="KinshipChildNeutral">
        <source>child</source>
        <translation>child</translation>
    </message>
    <message id="KinshipGrandchildMale">
        <source>grandson</source>
        <translation>grandson</translation>
    </message>
    <message id="KinshipGrandchildFemale">
        <source>granddaughter</source>
        <translation>granddaughter</translation>
    </message>
    <message id="KinshipGrandchildNeutral">
        <source>grandchild</source>
        <translation>grandchild</translation>
    </message>
    <message id="KinshipGreatGrandchildMale">
        <source>great-grandson</source>
        <translation>great-grandson</translation>
    </message>
    <message id="KinshipGreatGrandchildFemale">
        <source>great-granddaughter</source>
        <translation>great-granddaughter</translation>
    </message>
    <message id="KinshipGreatGrandchildNeutral">
        <source>great-grandchild</source>
        <translation>great-grandchild</translation>
    </message>
    <message id="KinshipGreatGreatGrandchildMale">
        <source>great-great-grandson</source>
        <translation>great-great-grandson</translation>
    </message>
    <message id="KinshipGreatGreatGrandchildFemale">
        <source>great-great-granddaughter</source>
        <translation>great-great-granddaughter</translation>
    </message>
    <message id="KinshipGreatGreatGrandchildNeutral">
        <source>great-great-grandchild</source>
        <translation>great-great-grandchild</translation>
    </message>
    <message id="KinshipSiblingMale">
        <source>brother</source>
        <translation>brother</translation>
    </message>
    <message id="KinshipSiblingFemale">
        <source>sister</source>
        <translation>sister</translation>
    </message>
    <message id="KinshipSiblingNeutral">
        <source>sibling</source>
        <translation>sibling</translation>
    </message>
    <message id="KinshipHalfSiblingByFatherMale">
        <source>half-brother</source>
        <translation>half-brother</translation>
    </message>
    <message id="KinshipHalfSiblingByFatherFemale">
        <source>half-sister</source>
        <translation>half-sister</translation>
    </message>
    <message id="KinshipHalfSiblingByFatherNeutral">
        <source>half-sibling</source>
        <translation>half-sibling</translation>
    </message>
    <message id="KinshipHalfSiblingByMotherMale">
        <source>half-brother</source>
        <translation>half-brother</translation>
    </message>
    <message id="KinshipHalfSiblingByMotherFemale">
        <source>half-sister</source>
        <translation>half-sister</translation>
    </message>
    <message id="KinshipHalfSiblingByMotherNeutral">
        <source>half-sibling</source>
        <translation>half-sibling</translation>
    </message>
    <message id="KinshipAuntMale">
        <source>uncle</source>
        <translation>uncle</translation>
    </message>
    <message id="KinshipAuntFemale">
        <source>aunt</source>
        <translation>aunt</translation>
    </message>
    <message id="KinshipAuntNeutral">
        <source>aunt or uncle</source>
        <translation>aunt or uncle</translation>
    </message>
    <message id="KinshipGreatAuntMale">
        <source>great-uncle</source>
        <translation>great-uncle</translation>
    </message>
    <message id="KinshipGreatAuntFemale">
        <source>great-aunt</source>
        <translation>great-aunt</translation>
    </message>
    <message id="KinshipGreatAuntNeutral">
        <source>great-aunt or great-uncle</source>
        <translation>great-aunt or great-uncle</translation>
    </message>
    <message id="KinshipGreatGreatAuntMale">
        <source>great-great-uncle</source>
        <translation>great-great-uncle</translation>
    </message>
    <message id="KinshipGreatGreatAuntFemale">
        <source>great-great-aunt</source>
        <translation>great-great-aunt</translation>
    </message>
    <message id="KinshipGreatGreatAuntNeutral">
        <source>great-great-aunt or great-great-uncle</source>
        <translation>great-great-aunt or great-great-uncle</translation>
    </message>
    <message id="KinshipNephewMale">
        <source>nephew</source>
        <translation>nephew</translation>
    </message>
    <message id="KinshipNephewFemale">
        <source>niece</source>
        <translation>niece</translation>
    </message>
    <message id="KinshipNephewNeutral">
        <source>niece or nephew</source>
        <translation>niece or nephew</translation>
    </message>
    <message id="KinshipGreatNephewMale">
        <source>great-nephew</source>
        <translation>great-nephew</translation>
    </message>
    <message id="KinshipGreatNephewFemale">
        <source>great-niece</source>
        <translation>great-niece</translation>
    </message>
    <message id="KinshipGreatNephewNeutral">
        <source>great-niece or great-nephew</source>
        <translation>great-niece or great-nephew</translation>
    </message>
    <message id="KinshipGreatGreatNephewMale">
        <source>great-great-nephew</source>
        <translation>great-great-nephew</translation>
    </message>
    <message id="KinshipGreatGreatNephewFemale">
        <source>great-great-niece</source>
        <translation>great-great-niece</translation>
    </message>
    <message id="KinshipGreatGreatNephewNeutral">
        <source>great-great-niece or great-great-nephew</source>
        <translation>great-great-niece or great-great-nephew</translation>
    </message>
    <message id="KinshipSpouseMale">
        <source>husband</source>
        <translation>husband</translation>
    </message>
    <message id="KinshipSpouseFemale">
        <source>wife</source>
        <translation>wife</translation>
    </message>
    <message id="KinshipSpouseNeutral">
        <source>spouse</source>
        <translation>spouse</translation>
    </message>
    <message id="KinshipStepParentMale">
        <source>step-father</source>
        <translation>step-father</translation>
    </message>
    <message id="KinshipStepParentFemale">
        <source>step-mother</source>
        <translation>step-mother</translation>
    </message>
    <message id="KinshipStepParentNeutral">
        <source>step-parent</source>
        <translation>step-parent</translation>
    </message>
    <message id="KinshipStepChildMale">
        <source>step-son</source>
        <translation>step-son</translation>
    </message>
    <message id="KinshipStepChildFemale">
        <source>step-daughter</source>
        <translation>step-daughter</translation>
    </message>
    <message id="KinshipStepChildNeutral">
        <source>step-child</source>
        <translation>step-child</translation>
    </message>
    <message id="KinshipParentInLawMale">
        <source>father-in-law</source>
        <translation>father-in-law</translation>
    </message>
    <message id="KinshipParentInLawFemale">
        <source>mother-in-law</source>
        <translation>mother-in-law</translation>
    </message>
    <message id="KinshipParentInLawNeutral">
        <source>parent-in-law</source>
        <translation>parent-in-law</translation>
    </message>
    <message id="KinshipChildInLawMale">
        <source>son-in-law</source>
        <translation>son-in-law</translation>
    </message>
    <message id="KinshipChildInLawFemale">
        <source>daughter-in-law</source>
        <translation>daughter-in-law</translation>
    </message>
    <message id="KinshipChildInLawNeutral">
        <source>child-in-law</source>
        <translation>child-in-law</translation>
    </message>
    <message id="KinshipSiblingInLawMale">
        <source>brother-in-law</source>
        <translation>brother-in-law</translation>
    </message>
    <message id="KinshipSiblingInLawFemale">
        <source>sister-in-law</source>
        <translation>sister-in-law</translation>
    </message>
    <message id="KinshipSiblingInLawNeutral">
        <source>sibling-in-law</source>
        <translation>sibling-in-law</translation>
    </message>
    <message id="KinshipCousin1">
        <source>first cousin</source>
        <translation>first cousin</translation>
    </message>
    <message id="KinshipCousin2">
        <source>second cousin</source>
        <translation>second cousin</translation>
    </message>
    <message id="KinshipCousin3">
        <source>third cousin</source>
        <translation>third cousin</translation>
    </message>
    <message id="KinshipRemovedUp1">
        <source>%1 once removed</source>
        <translation>%1 once removed</translation>
    </message>
    <message id="KinshipRemovedUp2">
        <source>%1 twice removed</source>
        <translation>%1 twice removed</translation>
    </message>
    <message id="KinshipRemovedUp3">
        <source>%1 three times removed</source>
        <translation>%1 three times removed</translation>
    </message>
    <message id="KinshipRemovedDown1">
        <source>%1 once removed</source>
        <translation>%1 once removed</translation>
    </message>
    <message id="KinshipRemovedDown2">
        <source>%1 twice removed</source>
        <translation>%1 twice removed</translation>
    </message>
    <message id="KinshipRemovedDown3">
        <source>%1 three times removed</source>
        <translation>%1 three times removed</translation>
    </message>
    <message id="KinshipSentence">
        <source>%1 is %2&#x27;s %3.</source>
        <translation>%1 is %2&#x27;s %3.</translation>
    </message>
    <message id="FindButton">
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message id="FindPlaceholder">
        <source>Find a person, relation or group</source>
        <translation>Find a person, relation or group</translation>
    </message>
    <message id="FindCount">
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message id="FindNoMatch">
        <source>No match</source>
        <translation>No match</translation>
    </message>
    <message id="FindConnection">
        <source>Find the connection</source>
        <translation>Find the connection</translation>
    </message>
    <message id="ConnectionSelectFirst">
        <source>Select a person first, then choose Find the connection.</source>
        <translation>Select a person first, then choose Find the connection.</translation>
    </message>
    <message id="ConnectionPickSecond">
        <source>Now tap the other person.</source>
        <translation>Now tap the other person.</translation>
    </message>
    <message id="ConnectionNone">
        <source>These two persons are not connected.</source>
        <translation>These two persons are not connected.</translation>
    </message>
    <message id="PublishPreviewTitle">
        <source>Publish to the gallery</source>
        <translation>Publish to the gallery</translation>
    </message>
    <message id="PublishPreviewRow">
        <source>In the gallery list</source>
        <translation>In the gallery list</translation>
    </message>
    <message id="PublishPreviewViewer">
        <source>In the viewer</source>
        <translation>In the viewer</translation>
    </message>
    <message id="PublishHidePrivate">
        <source>Hide private details</source>
        <translation>Hide private details</translation>
    </message>
    <message id="PublishInitials">
        <source>Names as initials</source>
        <translation>Names as initials</translation>
    </message>
    <message id="PublishDownloadHidden">
        <source>A downloader gets this diagram without memos and nicknames, and with every photo blurred.</source>
        <translation>A downloader gets this diagram without memos and nicknames, and with every photo blurred.</translation>
    </message>
    <message id="PublishDownloadWhole">
        <source>A downloader gets the whole diagram, memos, nicknames and photos included.</source>
        <translation>A downloader gets the whole diagram, memos, nicknames and photos included.</translation>
    </message>
    <message id="PublishDownloadInitials">
        <source>Names are shown as initials.</source>
        <translation>Names are shown as initials.</translation>
    </message>
    <message id="PublishPreviewPublish">
        <source>Publish</source>
        <translation>Publish</translation>
    </message>
    <message id="PublishPreviewCancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="CopyLink">
        <source>Copy link</source>
        <translation>Copy link</translation>
    </message>
    <message id="MessageLinkCopied">
        <source>The link to this publication is copied: %1</source>
        <translation>The link to this publication is copied: %1</translation>
    </message>
    <message id="GalleryOrderOldest">
        <source>Oldest first</source>
        <translation>Oldest first</translation>
    </message>
    <message id="GalleryOrderNewest">
        <source>Newest first</source>
        <translation>Newest first</translation>
    </message>
    <message id="PublishDownloadJoin">
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
</context>
</TS>
