#pragma once
// A PDF as the PDF printer writes it, read back: each page's media box and
// where each picture lands on it, from the page's content stream (through
// the transformations in force), for the tests of what is printed.

#include <string>
#include <vector>

namespace vardo::test_support {

struct PdfBox {
    double left = 0, top = 0, width = 0, height = 0;  // points, from the page's top-left
};

struct PdfPage {
    double width = 0;
    double height = 0;
    std::vector<PdfBox> images;
};

// Every page, in page order; none when the text is no PDF of the printer's.
std::vector<PdfPage> ReadPdf(const std::string& pdf);

}  // namespace vardo::test_support
