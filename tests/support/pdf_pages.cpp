/*
 * Reads pages back from PDF text by pattern matching, not by a full parse. One pass over the
 * objects inflates the compressed streams and collects the pages with the number of their content
 * object. A second pass runs each page's content through a small interpreter of q, Q, cm and Do,
 * which yields the picture boxes.
 */
#include "tests/support/pdf_pages.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace vardo::test_support {
namespace {

// Starts from a guessed output size and retries with four times the room while zlib reports the
// buffer too small. Data that does not inflate gives an empty string, which later reads as a page
// without pictures.
std::string Inflate(const std::string& compressed) {
    std::string out(compressed.size() * 20 + 4096, '\0');
    while (true) {
        // uncompress takes the capacity here and writes the length back, so it is set anew for
        // each try.
        uLongf size = out.size();
        const int status = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                      reinterpret_cast<const Bytef*>(compressed.data()), compressed.size());
        if (status == Z_OK) return out.substr(0, size);
        if (status != Z_BUF_ERROR) return {};
        out.resize(out.size() * 4);
    }
}

using Matrix = std::array<double, 6>;

// Order matters: doubling and then moving by 5 puts the origin at 5, while moving by 5 and then
// doubling puts it at 10.
Matrix Multiply(const Matrix& m, const Matrix& n) {  // m then n
    return {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3],        m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

// The boxes of the pictures a content stream paints: the unit square of
// each "Do" through the transformation in force.
std::vector<PdfBox> ImageBoxes(const std::string& content) {
    std::vector<PdfBox> boxes;
    std::vector<Matrix> saved;
    Matrix ctm = {1, 0, 0, 1, 0, 0};
    std::vector<double> numbers;
    std::istringstream in(content);
    std::string token;
    while (in >> token) {
        if (token == "q") {
            saved.push_back(ctm);
        } else if (token == "Q") {
            if (!saved.empty()) ctm = saved.back(), saved.pop_back();
        } else if (token == "cm" && numbers.size() >= 6) {
            const Matrix m = {numbers[numbers.size() - 6], numbers[numbers.size() - 5], numbers[numbers.size() - 4],
                              numbers[numbers.size() - 3], numbers[numbers.size() - 2], numbers[numbers.size() - 1]};
            // The new matrix goes first, since it acts on coordinates inside the transformation
            // already in force.
            ctm = Multiply(m, ctm);
        } else if (token == "Do") {
            // The images of the corners (0, 0) and (1, 1). They span the whole box as long as the
            // sides stay parallel to the axes. The top is still measured from the page's bottom
            // here.
            const double x0 = ctm[4], y0 = ctm[5], x1 = ctm[0] + ctm[2] + ctm[4], y1 = ctm[1] + ctm[3] + ctm[5];
            boxes.push_back(PdfBox{std::min(x0, x1), std::max(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)});
        }
        char* end = nullptr;
        const double value = std::strtod(token.c_str(), &end);
        // Numbers pile up as operands, and any other token clears them, so an operator sees just
        // those written directly before it.
        if (end != token.c_str() && *end == '\0') {
            numbers.push_back(value);
        } else {
            numbers.clear();
        }
    }
    return boxes;
}

}  // namespace

// Every page's media box and pictures, in page order (cairo writes each
// page's content stream before its page object).
std::vector<PdfPage> ReadPdf(const std::string& pdf) {
    std::vector<PdfPage> pages;
    const std::regex object(R"((\d+) 0 obj([\s\S]*?)endobj)");
    std::vector<std::string> contents;  // by object number
    std::vector<std::pair<int, PdfPage>> page_objects;
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), object); it != std::sregex_iterator(); ++it) {
        const int number = std::stoi((*it)[1]);
        const std::string body = (*it)[2];
        if (contents.size() <= static_cast<size_t>(number)) contents.resize(number + 1);
        const size_t stream = body.find("stream\n");
        if (stream != std::string::npos && body.find("/FlateDecode") != std::string::npos) {
            const size_t end = body.rfind("endstream");
            // 7 is the length of "stream\n". A line end before "endstream" does no harm, as zlib
            // stops where its own data ends.
            contents[number] = Inflate(body.substr(stream + 7, end - stream - 7));
        }
        std::smatch match;
        const std::regex media(R"(/Type /Page\b[\s\S]*/MediaBox \[ ([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+) \][\s\S]*/Contents (\d+) 0 R)");
        if (std::regex_search(body, match, media)) {
            PdfPage page;
            // The third and fourth numbers are the right and top edges, which equal the width and
            // height for a box that starts at 0 0.
            page.width = std::stod(match[3]);
            page.height = std::stod(match[4]);
            page_objects.emplace_back(std::stoi(match[5]), page);
        }
    }
    for (auto& [content, page] : page_objects) {
        for (PdfBox box : ImageBoxes(contents[static_cast<size_t>(content)])) {
            // PDF heights run upwards: a top edge at 700 on a page 842 high lies 142 below the
            // page's top.
            box.top = page.height - box.top;
            page.images.push_back(box);
        }
        pages.push_back(page);
    }
    return pages;
}

}  // namespace vardo::test_support
