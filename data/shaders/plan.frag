#version 330 core

// A level's plan over a ground colour in one pass: the plan's texel laid over the ground as
// if the ground had been drawn first, so every covered pixel is shaded and blended once.
// Outside the bounds only the ground shows: it reaches past the plan as a border.

uniform sampler2D plan;
uniform vec4 bounds; // texture coordinates of the plan shown: left, bottom, right, top
uniform vec4 ground; // straight alpha; no alpha leaves the plan alone

in vec2 planCoords;

out vec4 fragmentColor;

void main()
{
    bool inside = all(greaterThanEqual(planCoords, bounds.xy)) && all(lessThan(planCoords, bounds.zw));
    // Sampled everywhere, so the texture lookup stays out of a branch.
    vec4 texel = texture(plan, planCoords) * float(inside);
    float alpha = texel.a + ground.a * (1.0 - texel.a);
    vec3 premultiplied = texel.rgb * texel.a + ground.rgb * ground.a * (1.0 - texel.a);
    fragmentColor = alpha > 0.0 ? vec4(premultiplied / alpha, alpha) : vec4(0.0);
}
