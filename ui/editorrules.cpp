/*
 * Refuses pictures the window cannot edit: the size of one picture is tested first, then the cells
 * of the whole set, and the first limit broken is thrown.
 */
#include "ui/editorrules.h"

#include <stdexcept>

namespace editor {

void checkFits(int width, int height, long long count, const std::string& writer) {
    const std::string handled = writer.empty() ? std::string() : "; " + writer + " handles any ";
    // Both tests take the height in whole pages, while the size message names the height as given.
    const int paged = picture::pagedHeight(height);
    if (width < editor::MinWidth || width > editor::MaxWidth || paged < editor::MinHeight ||
        paged > editor::MaxHeight)
        throw std::invalid_argument(
            "the pictures are " + std::to_string(width) + " x " + std::to_string(height) +
            "; Tessarin edits " + std::to_string(editor::MinWidth) + " to " +
            std::to_string(editor::MaxWidth) + " x " + std::to_string(editor::MinHeight) + " to " +
            std::to_string(editor::MaxHeight) + " in steps of " +
            std::to_string(picture::PageRows) + (handled.empty() ? "" : handled + "size"));
    // The product starts from count, so it is worked out in long long: at 100 x 96, 109 pictures
    // make 1046400 cells and pass, 110 make 1056000 and do not.
    if (const long long cells = count * width * paged; cells > editor::MaxSetCells)
        throw std::invalid_argument("the set holds " + std::to_string(count) + " pictures of " +
                                    std::to_string(width) + " x " + std::to_string(paged) +
                                    "; the window edits at most " +
                                    std::to_string(editor::MaxSetCells) + " cells in all" +
                                    (handled.empty() ? "" : handled + "set"));
}

} // namespace editor
