/*
 *@@sourcefile shapes.cpp:
 *      the shapes the demo shell draws on its canvas. Every shape
 *      derives from Shape and knows its own area and outline.
 *
 *@@include #include <cstdio>
 *@@added V0.3.0 (2025-08-01) [mbauer]
 *@@changed V0.3.1 (2025-08-15) [mbauer]: Label added.
 *@@reviewed V0.3.1 (2025-09-01) [lkrause]
 */

#include <cstdio>

/*
 *@@category: Graphics\Shapes
 *      the classes that make up a drawing.
 */

/*
 *@@ Shape:
 *      the base of all shapes: a position on the canvas and the
 *      operations every shape offers.
 */

class Shape
{
    public:
        int x, y;

        Shape(int x0, int y0) : x(x0), y(y0) {}
        virtual ~Shape() {}

        /*
         *@@ Area:
         *      returns the area covered by the shape, in square
         *      canvas units.
         */

        virtual double Area() const
        {
            return 0;
        }

        /*
         *@@ Describe:
         *      prints one line about the shape to standard output.
         */

        virtual void Describe(FILE *pFile) const       // in: open output file
        {
            fprintf(pFile, "shape at %d,%d\n", x, y);
        }
};

/*
 *@@ Rectangle:
 *      an axis-parallel rectangle.
 */

class Rectangle : public Shape
{
    public:
        int cx, cy;

        Rectangle(int x0, int y0, int w, int h) : Shape(x0, y0), cx(w), cy(h) {}

        /*
         *@@ Area:
         *      width times height.
         */

        virtual double Area() const
        {
            return (double)cx * cy;
        }
};

/*
 *@@ Square:
 *      a Rectangle whose sides are equal.
 */

class Square : public Rectangle
{
    public:
        Square(int x0, int y0, int side) : Rectangle(x0, y0, side, side) {}

        /*
         *@@ Area:
         *      the side squared; same result as the rectangle's,
         *      kept so that the class documents its own formula.
         */

        virtual double Area() const
        {
            return (double)cx * cx;
        }
};

/*
 *@@ Printable:
 *      mixin for everything that can write itself as text.
 */

class Printable
{
    public:
        virtual ~Printable() {}
        virtual void Print() const = 0;
};

/*
 *@@ Label:
 *      a text drawn on the canvas: a Shape that is also
 *      Printable.
 *
 *@@added V0.3.1 (2025-08-15) [mbauer]
 */

class Label : public Shape, public Printable
{
    public:
        const char *pcszText;

        Label(int x0, int y0, const char *psz) : Shape(x0, y0), pcszText(psz) {}

        /*
         *@@ Print:
         *      writes the label's text.
         */

        virtual void Print() const
        {
            std::puts(pcszText);
        }
};

/*
 *@@ Canvas:
 *      the drawing surface. It derives from a window class of the
 *      GUI toolkit, which is not part of this project.
 */

class Canvas : public ToolkitWindow
{
    public:
        Shape *apShapes[32];
        int cShapes;
};

/*
 *@@ TotalArea:
 *      sums the areas of all shapes on a canvas.
 */

double TotalArea(const Canvas *pCanvas)      // in: the canvas
{
    double d = 0;
    for (int i = 0; i < pCanvas->cShapes; i++)
        d += pCanvas->apShapes[i]->Area();
    return d;
}
