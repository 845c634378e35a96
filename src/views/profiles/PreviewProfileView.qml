import QtQuick
import Quorvel.Widgets
import Quorvel.Views.Profiles

// The final configuration a profile would run with, read-only, in the editor page;
// the page shows its loading cover until the text is built.
EditorPage {
    id: page
    objectName: "previewProfileView"
    property alias profileId: preview.profileId

    ProfilePreview { id: preview }

    title: preview.title
    content: preview.text === undefined ? null : preview.text
    languages: ["yaml"]
    canEditTitle: false
    canImport: false
}
