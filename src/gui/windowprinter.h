#pragma once

class QWidget;

// Prints a picture of the window as it stands, scaled to fit one page with
// its aspect ratio kept, from the top-left corner of the printable area. The
// print dialog preselects output to a PDF file; a failure is shown.
void printWindow(QWidget* window);
