#pragma once

class EngineTabController;
class QMimeData;

// The inputs and results of a tab as a table for the clipboard: a row per
// value with its symbol, meaning, value as on screen and unit, as
// tab-separated text (spreadsheets) and as an HTML table (word processors).
// Results are empty before the tab's first Run.
QMimeData* resultsMimeData(const EngineTabController& tab);
