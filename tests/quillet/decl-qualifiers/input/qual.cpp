/*
 *@@ Grid:
 *      a grid of cells.
 */

class Grid
{
public:
    /*
     *@@ Grid:
     *      makes an empty grid; the initializer list is no
     *      part of the prototype.
     */

    Grid(int cx) noexcept    // in: columns
        : m_cx(cx)
    {
    }

    /*
     *@@ Get:
     *      the cell at a place.
     */

    int Get(int x,           // in: column
            int y) const     // in: row
    {
        return 0;
    }

    /*
     *@@ Draw:
     *      draws the grid.
     */

    virtual void Draw(int x) const override final
    {
    }

    /*
     *@@ Take:
     *      takes over another grid.
     */

    auto Take(Grid &&other) & noexcept(true) -> Grid &
    {
        return *this;
    }

    int m_cx;
};
