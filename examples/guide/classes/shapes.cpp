/*
 *@@sourcefile shapes.cpp:
 *      shapes that know their area.
 */

/*
 *@@ Shape:
 *      the base of all shapes.
 */

class Shape
{
public:
    /*
     *@@ Area:
     *      the area in square units.
     */

    virtual double Area(void)
    {
        return 0;
    }
};

/*
 *@@ Circle:
 *      a circle around a center.
 */

class Circle : public Shape
{
public:
    /*
     *@@ Area:
     *      pi times the square of the radius.
     */

    virtual double Area(void)
    {
        return 3.14159 * r * r;
    }
    double r;
};

/*
 *@@ Circle::Perimeter:
 *      two pi times the radius. A member defined outside
 *      its class names the class before "::".
 */

double Circle::Perimeter(void)
{
    return 2 * 3.14159 * r;
}

/*
 *@@ Stack:
 *      a stack of any type.
 */

template <class T> class Stack : public Shape
{
    T aItems[16];
};

/*
 *@@ _POINT:
 *      a point on the screen.
 */

typedef struct _POINT
{
    int x;
    int y;
} POINT, *PPOINT;

/*
 *@@ Canvas:
 *      a surface to draw on. The macro before the name
 *      is part of the declaration, not the name.
 */

class SHAPES_EXPORT Canvas
{
public:
    /*
     *@@ Pen:
     *      what draws the lines.
     */

    struct Pen
    {
        /*
         *@@ Width:
         *      the width of a line.
         */

        int Width(void)
        {
            return 1;
        }
    };
};
