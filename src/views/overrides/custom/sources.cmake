# The custom mode of the override screen: its rules, editing copies and pages.
# Paths are relative to src/views/overrides; the module lists them.
set(OVERRIDES_CUSTOM_SOURCES
  custom/custom_mode_rules.cpp custom/custom_mode_rules.h
  custom/custom_editing.cpp custom/custom_editing.h
  custom/custom_sheets.cpp custom/custom_sheets.h
  custom/models/custom_lists_models.cpp custom/models/custom_lists_models.h)
set(OVERRIDES_CUSTOM_QML
  custom/CustomModeContent.qml
  custom/NestedPagedSheet.qml
  custom/CustomProxyGroupsView.qml
  custom/ProxyGroupSheet.qml
  custom/ProxyGroupForm.qml
  custom/GroupMembersEditor.qml
  custom/GroupMembersAddPage.qml
  custom/GroupIconEditor.qml
  custom/ReorderHandle.qml
  custom/CustomRulesView.qml
  custom/CustomRuleSheet.qml
  custom/CustomRuleForm.qml
  custom/CustomRulePicker.qml)
