#version 330 core

// The outline of one cell in the view: a thin square ring on the floor round the cell's
// edges, made from the vertex number alone. It reaches a little past the edges, so it shows
// round the base of a block standing on the cell, and lies a little above the floor, so the
// floor does not cover it.

const float Inside = 0.05;
const float Outside = 0.04;
const float Lift = 0.01;
// The cell's corners as the floor's quad goes round them, counter-clockwise from above.
const vec2 Corners[4] = vec2[4](vec2(0.0, 0.0), vec2(0.0, 1.0), vec2(1.0, 1.0), vec2(1.0, 0.0));

uniform mat4 camera; // projection x view
uniform vec2 cell;   // the cell's x and z

void main()
{
    // A strip of ten: inner and outer corner in turn, round the cell and back to the first.
    vec2 corner = Corners[(gl_VertexID / 2) % 4];
    float reach = (gl_VertexID % 2 == 0) ? -Inside : Outside;
    vec2 point = cell + corner + (corner * 2.0 - 1.0) * reach;
    gl_Position = camera * vec4(point.x, Lift, point.y, 1.0);
}
