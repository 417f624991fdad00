#version 330 core

// A level's plan over a ground colour in one pass: the plan's texel laid over the ground as
// if the ground had been drawn first, so every covered pixel is shaded and blended once.
// Outside the bounds only the ground shows: it reaches past the plan as a border.

// Where a plan is drawn smaller than its texels, pixel centres can fall exactly on texel
// edges; the nudge takes the texel before the edge (left of it, above it) everywhere,
// whichever way the interpolation rounded, so a symbol keeps one look across the plan. It
// stays below the smallest step from a pixel centre to a texel edge at the largest cells.
const float EdgeNudge = 1.0 / 128.0;

uniform sampler2D plan;
uniform vec4 bounds; // the texels shown: left and top (included), right and bottom, rows from the top
uniform int turns;   // quarter turns anticlockwise from the plan to the screen; texels above are turned
uniform vec4 ground; // straight alpha; no alpha leaves the plan alone

in vec2 planTexel;

out vec4 fragmentColor;

// A texel of the turned plan as the plan's own, both counted from the top-left.
ivec2 Unturned(ivec2 turned, ivec2 size)
{
    if (turns == 1)
        return ivec2(size.x - 1 - turned.y, turned.x);
    if (turns == 2)
        return size - 1 - turned;
    if (turns == 3)
        return ivec2(turned.y, size.y - 1 - turned.x);
    return turned;
}

void main()
{
    vec2 texel = floor(planTexel - EdgeNudge);
    bool inside = all(greaterThanEqual(texel, bounds.xy)) && all(lessThan(texel, bounds.zw));
    ivec2 size = textureSize(plan, 0);
    ivec2 own = Unturned(ivec2(texel), size);
    // Rows of the texture run from the plan's bottom, as pictures are stored.
    ivec2 fetched = clamp(ivec2(own.x, size.y - 1 - own.y), ivec2(0), size - 1);
    vec4 planColor = texelFetch(plan, fetched, 0) * float(inside);
    float alpha = planColor.a + ground.a * (1.0 - planColor.a);
    vec3 premultiplied = planColor.rgb * planColor.a + ground.rgb * ground.a * (1.0 - planColor.a);
    fragmentColor = alpha > 0.0 ? vec4(premultiplied / alpha, alpha) : vec4(0.0);
}
